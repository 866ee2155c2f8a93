/*
 * Plays named clips through SDL_mixer, or only times them when no device opens; makeSdlAudio tries
 * the device and picks the output. In the mixer output, play and playOneShot both go through
 * start, which loads the clip, finds an idle channel and starts it. play then writes a fresh voice
 * number against that channel, and later calls find the channel by the number. Voice 0 means that
 * nothing was started. The silent output has no clock of its own, so a voice there runs out only
 * through calls to advance.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {

constexpr int kClipFrequency = 22050;  // every clip in assets/audio
constexpr int kFirstChannels = 32;
// The pool doubles from 32 to 64 to 128 channels; at this size a sound that finds none idle is
// dropped.
constexpr int kMostChannels = 128;

// Clamped first because Mix_Volume takes a negative volume as a question and changes nothing. Half
// volume, 0.5, gives 64 of 128.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

struct FreeChunk {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, FreeChunk>;

// Owns the audio subsystem and the mixer device for its lifetime.
class MixerDevice {
  public:
    bool open(std::string* why) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            *why = SDL_GetError();
            return false;
        }
        // Set before the device is tried, so the destructor gives the subsystem back even if the
        // device fails to open.
        subsystem_ = true;
        // The mixer keeps each clip decoded in its own format: at the clips' format (22050 Hz
        // mono, 16 bits) they take what they take on disk, a quarter of 44.1 kHz stereo, and
        // SDL converts only the mix for the device. 512 frames: the latency of 1024 at 44.1 kHz.
        if (Mix_OpenAudio(kClipFrequency, AUDIO_S16SYS, 1, 512) != 0) {
            *why = Mix_GetError();
            return false;
        }
        device_ = true;
        return true;
    }
    ~MixerDevice() {
        if (device_) Mix_CloseAudio();
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The last user of SDL lets it close its system connections (D-Bus) too.
        if (subsystem_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    MixerDevice() = default;
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

  private:
    bool subsystem_ = false, device_ = false;
};

class MixerAudio : public AudioOutput {
  public:
    MixerAudio(std::unique_ptr<MixerDevice> device, std::string dir)
        : device_(std::move(device)), dir_(std::move(dir)) {
        // Sized by what the mixer really allocated, so that an index into the table is also a
        // valid channel.
        channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    }
    ~MixerAudio() override {
        // No channel may still be reading a chunk when the chunks are freed below.
        Mix_HaltChannel(-1);
        chunks_.clear();  // before the device closes
    }

    int play(const std::string& clip, float volume, bool loop) override {
        const int channel = start(clip, volume, loop);
        if (channel < 0) return 0;
        const int voice = next_++;
        channelVoice_[static_cast<size_t>(channel)] = voice;
        return voice;
    }
    void stop(int voice) override {
        // A voice that has ended has no channel, so an old number cannot stop a newer sound on the
        // same channel.
        if (const int ch = channelOf(voice); ch >= 0) {
            Mix_HaltChannel(ch);
            channelVoice_[static_cast<size_t>(ch)] = 0;
        }
    }
    void setVolume(int voice, float volume) override {
        if (const int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, mixVolume(volume));
    }
    bool isPlaying(int voice) const override { return channelOf(voice) >= 0; }
    // The caller gets no number, so the sound cannot be stopped or changed singly; pauseAll still
    // reaches it.
    void playOneShot(const std::string& clip, float volume) override {
        const int channel = start(clip, volume, false);
        if (channel >= 0) channelVoice_[static_cast<size_t>(channel)] = 0;
    }
    void pauseAll(bool paused) override {
        // Mix_Pause holds only sounds that are already playing, so start needs this flag to hold
        // back those begun later.
        paused_ = paused;
        if (paused) {
            Mix_Pause(-1);
        } else {
            Mix_Resume(-1);
        }
    }

  private:
    // The voice's channel while it still plays there (paused counts as playing), else -1.
    int channelOf(int voice) const {
        // Idle and one-shot channels carry 0, so a search for it would match one of them.
        if (voice <= 0) return -1;
        for (size_t ch = 0; ch < channelVoice_.size(); ++ch) {
            if (channelVoice_[ch] == voice)
                return Mix_Playing(static_cast<int>(ch)) != 0 ? static_cast<int>(ch) : -1;
        }
        return -1;
    }

    Mix_Chunk* chunk(const std::string& clip) {
        if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second.get();
        // The entry exists before the load, so a clip that fails is neither tried nor logged
        // again.
        ChunkPtr& slot = chunks_[clip];
        slot.reset(Mix_LoadWAV((dir_ + "/" + clip + ".wav").c_str()));
        if (!slot) spdlog::warn("sound {} not found in {}: {}", clip, dir_, Mix_GetError());
        return slot.get();
    }

    int freeChannel() {
        for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
            if (Mix_Playing(static_cast<int>(ch)) == 0) return static_cast<int>(ch);
        if (channelVoice_.size() >= kMostChannels) return -1;
        const int first = static_cast<int>(channelVoice_.size());
        // Growing from 32 to 64 makes channel 32, the old size, the first new one. If the mixer
        // gives no more, there is no channel to return.
        channelVoice_.resize(static_cast<size_t>(Mix_AllocateChannels(first * 2)), 0);
        return static_cast<int>(channelVoice_.size()) > first ? first : -1;
    }

    int start(const std::string& clip, float volume, bool loop) {
        Mix_Chunk* c = chunk(clip);
        if (!c) return -1;
        const int ch = freeChannel();
        if (ch < 0) return -1;
        // While paused, a new voice waits silently for the resume, like everything else.
        Mix_Volume(ch, paused_ ? 0 : mixVolume(volume));
        // The mixer counts extra repeats: 0 plays once, -1 loops until halted.
        if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) return -1;
        // A channel can be paused only once it plays, so it starts at volume 0 in case the mixer
        // runs before the pause, and gets its real volume after.
        if (paused_) {
            Mix_Pause(ch);
            Mix_Volume(ch, mixVolume(volume));
        }
        // Drops the number of the voice that ended here, or that voice would seem to play again.
        channelVoice_[static_cast<size_t>(ch)] = 0;
        return ch;
    }

    std::unique_ptr<MixerDevice> device_;
    std::string dir_;
    std::map<std::string, ChunkPtr> chunks_;  // a null chunk marks a missing clip
    std::vector<int> channelVoice_;           // voice per channel, 0 for one-shots and idle
    int next_ = 1;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioOutput> makeSdlAudio(const std::string& clipDir) {
    auto device = std::make_unique<MixerDevice>();
    std::string why;
    if (!device->open(&why)) {
        spdlog::warn("no audio device ({}); sounds are silent", why);
        return std::make_unique<SilentAudio>(clipDir);
    }
    return std::make_unique<MixerAudio>(std::move(device), clipDir);
}

double SilentAudio::length(const std::string& clip) {
    if (auto it = lengths_.find(clip); it != lengths_.end()) return it->second;
    // Stays negative if the file cannot be read, and is remembered like a real length.
    double seconds = -1;
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV((dir_ + "/" + clip + ".wav").c_str(), &spec, &data, &bytes)) {
        // Bytes for one sample on every channel. For 16-bit mono at 22050 Hz that is 2, so 88200
        // bytes last 88200 / 2 / 22050 = 2 seconds.
        const double frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8.0) * spec.channels;
        seconds = spec.freq > 0 && frameBytes > 0 ? bytes / frameBytes / spec.freq : 0;
        SDL_FreeWAV(data);
    }
    lengths_[clip] = seconds;
    return seconds;
}

int SilentAudio::play(const std::string& clip, float, bool loop) {
    const double seconds = length(clip);
    if (seconds < 0) return 0;
    const int voice = next_++;
    voices_[voice] = {seconds, loop};
    return voice;
}

// A looping voice is not counted down and leaves only through stop. A 2 second clip moved on by
// 0.5 goes at the fourth call; time spent paused does not count.
void SilentAudio::advance(float seconds) {
    if (paused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.loop) it->second.left -= seconds;
        it = !it->second.loop && it->second.left <= 0 ? voices_.erase(it) : std::next(it);
    }
}

}  // namespace eng
