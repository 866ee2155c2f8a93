#pragma once
// Game time. Frame time is scaled by the time scale; waits of sequences and delayed calls
// count scaled time.
namespace eng {

class Time {
  public:
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return static_cast<float>(delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    float timeScale() const { return scale_; }
    void setTimeScale(float s) { scale_ = s < 0 ? 0 : s; }
    long long frameCount() const { return frame_; }

    // Starts a frame of `realSeconds`.
    void advance(double realSeconds) {
        unscaledDelta_ = realSeconds;
        delta_ = realSeconds * scale_;
        time_ += delta_;
        unscaledTime_ += realSeconds;
        ++frame_;
    }

    const double& timeRef() const { return time_; }
    const long long& frameRef() const { return frame_; }

  private:
    double time_ = 0, unscaledTime_ = 0, delta_ = 0, unscaledDelta_ = 0;
    float scale_ = 1.0f;
    long long frame_ = 0;
};

}  // namespace eng
