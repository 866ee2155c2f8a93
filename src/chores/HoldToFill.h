#pragma once
// Holding a button fills a bar at a steady rate: the milking and the refuelling chores.
#include "chores/ChoreFill.h"

namespace fd {

// The press and release of the hold button and the bar it fills. A full bar ends the
// holding for good: later presses change nothing. Releasing loses no progress.
class HoldToFill {
  public:
    enum class Step { Idle, Filling, Full };

    explicit HoldToFill(float ratePerSecond) : rate_(ratePerSecond) {}

    void press() { isMouseDown_ = true; }
    void release() { isMouseDown_ = false; }
    bool held() const { return isMouseDown_; }
    bool full() const { return full_; }

    // One frame of `dt` seconds: Filling while held, Full in the one frame the bar becomes
    // full (the hold ends there), Idle when nothing is held or there is no bar.
    Step step(eng::Image* bar, float dt) {
        if (!isMouseDown_ || !bar || full_) return Step::Idle;
        if (!fillBar(*bar, dt * rate_)) return Step::Filling;
        full_ = true;
        isMouseDown_ = false;
        return Step::Full;
    }

  private:
    float rate_;
    bool isMouseDown_ = false;
    bool full_ = false;
};

}  // namespace fd
