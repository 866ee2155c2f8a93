#pragma once
// Audio output in the window: SDL2_mixer when a device opens, otherwise a silent output that
// still keeps track of voices, so the game behaves the same without a sound card.
#include <map>
#include <memory>
#include <string>

#include "platform/Backend.h"

namespace eng {

// clipDir holds <clip>.wav files. Never fails: falls back to SilentAudio (and logs why).
std::unique_ptr<AudioOutput> makeSdlAudio(const std::string& clipDir);

// Plays nothing but times voices by their clips' real lengths, read from the WAV headers, on
// the clock that advance() moves. A clip that cannot be read plays as nothing (voice 0).
class SilentAudio : public AudioOutput {
  public:
    explicit SilentAudio(std::string clipDir) : dir_(std::move(clipDir)) {}
    int play(const std::string& clip, float volume, bool loop) override;
    void stop(int voice) override { voices_.erase(voice); }
    void setVolume(int, float) override {}
    bool isPlaying(int voice) const override { return voices_.count(voice) > 0; }
    void playOneShot(const std::string&, float) override {}
    void pauseAll(bool paused) override { paused_ = paused; }
    void advance(float seconds) override;

  private:
    // Seconds of the clip, or a negative number if it cannot be read.
    double length(const std::string& clip);

    struct Voice {
        double left = 0;
        bool loop = false;
    };
    std::string dir_;
    std::map<std::string, double> lengths_;
    std::map<int, Voice> voices_;
    int next_ = 1;
    bool paused_ = false;
};

}  // namespace eng
