#pragma once
// Headless backend: no window, no sound. It keeps what a test may want to look at: the last
// render list, the voices playing and every one-shot asked for.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Backend.h"

namespace eng {

class NullAudio : public AudioOutput {
  public:
    int play(const std::string& clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice) const override;
    void playOneShot(const std::string& clip, float volume) override;
    void pauseAll(bool paused) override { paused_ = paused; }
    void advance(float seconds) override;

    bool paused() const { return paused_; }
    struct Shot {
        std::string clip;
        float volume;
    };
    const std::vector<Shot>& oneShots() const { return shots_; }
    std::vector<std::string> playingClips() const;
    // Nominal length of a clip without a real decoder.
    static constexpr float kClipSeconds = 1.0f;

  private:
    struct Voice {
        std::string clip;
        float volume = 1;
        bool loop = false;
        float left = kClipSeconds;
    };
    std::map<int, Voice> voices_;
    std::vector<Shot> shots_;
    int next_ = 1;
    bool paused_ = false;
};

class NullBackend : public Backend {
  public:
    explicit NullBackend(int width = 1280, int height = 720) : width_(width), height_(height) {}
    bool headless() const override { return true; }
    void pollInput(InputFrame& out) override;
    void render(const RenderList& list) override { last_ = list; }
    void takeRender(RenderList& list) override { last_ = std::move(list); }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    AudioOutput& audio() override { return audio_; }
    bool saveScreenshot(const std::string&) override { return false; }
    void setVsync(int count) override { vsync_ = count; }
    void setQualityLevel(int level) override { quality_ = level; }
    int systemMemoryMB() const override;
    double waitFrame(int) override { return 0; }

    // A different screen, as a phone turned or a window resized: widgets are laid out anew
    // from the next frame.
    void resize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Queues input for the next frame (tests, the bot).
    void queue(const PointerEvent& e) { pending_.pointers.push_back(e); }
    InputFrame& pendingInput() { return pending_; }
    const RenderList& lastRender() const { return last_; }
    NullAudio& nullAudio() { return audio_; }
    int vsync() const { return vsync_; }
    int quality() const { return quality_; }

  private:
    int width_, height_;
    NullAudio audio_;
    InputFrame pending_;
    RenderList last_;
    int vsync_ = 1, quality_ = 1;
};

}  // namespace eng
