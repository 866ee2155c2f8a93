#pragma once
// Backends that sit in front of the real one (a window or headless) at the platform's input:
// one records what each frame's poll gave, the other gives a recording's input instead of
// the platform's. Drawing, sound and the rest go to the real backend.
#include <chrono>
#include <memory>

#include "app/InputRecording.h"
#include "platform/Backend.h"

namespace fd {

class RunClock;

class ForwardingBackend : public eng::Backend {
  public:
    explicit ForwardingBackend(std::unique_ptr<eng::Backend> inner) : inner_(std::move(inner)) {}
    eng::Backend& inner() { return *inner_; }

    bool headless() const override { return inner_->headless(); }
    void pollInput(eng::InputFrame& out) override { inner_->pollInput(out); }
    void render(const eng::RenderList& list) override { inner_->render(list); }
    int screenWidth() const override { return inner_->screenWidth(); }
    int screenHeight() const override { return inner_->screenHeight(); }
    eng::AudioOutput& audio() override { return inner_->audio(); }
    bool saveScreenshot(const std::string& path) override { return inner_->saveScreenshot(path); }
    void setVsync(int count) override { inner_->setVsync(count); }
    void setQualityLevel(int level) override { inner_->setQualityLevel(level); }
    void defineShape(eng::Primitive shape, const eng::MeshBuilder& build,
                     eng::ShapeLook look) override {
        inner_->defineShape(shape, build, look);
    }
    int systemMemoryMB() const override { return inner_->systemMemoryMB(); }
    double waitFrame(int rate) override { return inner_->waitFrame(rate); }
    void waitForEvents() override { inner_->waitForEvents(); }

  private:
    std::unique_ptr<eng::Backend> inner_;
};

// Keeps each poll's input in `frame` for the run to write out. In a window the time spent in
// the background is real time, and it moves the run's clock on when the app comes back.
class RecordingBackend : public ForwardingBackend {
  public:
    RecordingBackend(std::unique_ptr<eng::Backend> inner, RunClock& clock, bool realAway)
        : ForwardingBackend(std::move(inner)), clock_(clock), realAway_(realAway) {}
    void pollInput(eng::InputFrame& out) override;
    FrameRecord frame;  // the last poll's input, the screen and the clock

  private:
    RunClock& clock_;
    bool realAway_;
    std::chrono::steady_clock::time_point leftAt_{};
};

// Gives frame after frame of a recording; the real backend's own input is read (a window
// must be served) and only its quit is kept, which ends the replay.
class ReplayBackend : public ForwardingBackend {
  public:
    ReplayBackend(std::unique_ptr<eng::Backend> inner, RunClock& clock)
        : ForwardingBackend(std::move(inner)), clock_(clock) {}
    // The frame the next poll gives.
    void next(const FrameRecord* f) { next_ = f; }
    void pollInput(eng::InputFrame& out) override;
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    bool quitAsked() const { return quit_; }
    void setScreen(int w, int h) { width_ = w, height_ = h; }

  private:
    RunClock& clock_;
    const FrameRecord* next_ = nullptr;
    int width_ = 1280, height_ = 720;
    bool quit_ = false;
};

}  // namespace fd
