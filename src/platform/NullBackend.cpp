/*
 * Stands in for sound, input and the memory query without a device: voices stay in a map until
 * stopped or until advance runs out their time, and queued input is handed over once per poll.
 */
#include "platform/NullBackend.h"

#include <unistd.h>

namespace eng {

int NullAudio::play(const std::string& clip, float volume, bool loop) {
    // Ids count up from 1, which leaves 0 to mean that nothing was started.
    if (clip.empty()) return 0;
    int id = next_++;
    voices_[id] = Voice{clip, volume, loop, kClipSeconds};
    return id;
}

void NullAudio::stop(int voice) {
    voices_.erase(voice);
}

void NullAudio::setVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool NullAudio::isPlaying(int voice) const {
    return voices_.count(voice) > 0;
}

void NullAudio::playOneShot(const std::string& clip, float volume) {
    if (clip.empty()) return;
    shots_.push_back({clip, volume});
}

void NullAudio::advance(float seconds) {
    if (paused_) return;
    // A one-second clip advanced by 0.25 four times goes 0.75, 0.5, 0.25, 0 and is dropped; a
    // looping voice is not counted down.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.loop && (it->second.left -= seconds) <= 0)
            it = voices_.erase(it);
        else
            ++it;
    }
}

std::vector<std::string> NullAudio::playingClips() const {
    std::vector<std::string> out;
    for (auto& [id, v] : voices_) out.push_back(v.clip);
    return out;
}

void NullBackend::pollInput(InputFrame& out) {
    out = std::move(pending_);
    // A moved-from frame has no promised contents, so the queue is made anew.
    pending_ = InputFrame{};
}

int NullBackend::systemMemoryMB() const {
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Widened before multiplying: 1048576 pages of 4096 bytes give 4096.
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

}  // namespace eng
