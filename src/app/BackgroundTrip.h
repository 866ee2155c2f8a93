#pragma once
// Headless runs: a scripted trip to the background, which moves the run's clock on by the
// time away.
#include <string>

#include "app/RunClock.h"
#include "platform/Engine.h"

namespace eng {
class NullBackend;
}

namespace fd {

class BackgroundTrip {
  public:
    // The app goes to the background at game time `at` (< 0: never) and stays there for
    // `away` seconds of the run's clock.
    BackgroundTrip(double at, double away, RunClock& clock);

    // Before each frame: sends the app away, or brings it back, through the backend's input.
    void beforeFrame(eng::Engine& engine, eng::NullBackend& backend);

    bool returned() const { return phase_ == Phase::Back; }
    // Frames stepped while the app was away; 0 unless the engine ran on in the background.
    long long framesWhileAway() const { return awayFrame_ - leaveFrame_; }
    // One line for the run's output.
    std::string summary() const;

  private:
    enum class Phase { Waiting, Away, Back };
    double at_, away_;
    Phase phase_ = Phase::Waiting;
    RunClock& clock_;
    double leftAt_ = 0, cameBackAt_ = 0;
    long long leaveFrame_ = 0, awayFrame_ = 0;
};

}  // namespace fd
