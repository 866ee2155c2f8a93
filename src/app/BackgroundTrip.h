#pragma once
// Headless runs: the run's clock, and a scripted trip to the background. The run's clock is
// what the ads SDK reads as the time of day: the start of the run, plus the frames' time,
// plus the time spent in the background, so that a run gives the same answers every time
// while game time stands still when the app is away.
#include <memory>
#include <string>

#include "platform/Engine.h"

namespace eng {
class NullBackend;
}

namespace fd {

class BackgroundTrip {
  public:
    // The app goes to the background at game time `at` (< 0: never) and stays there for
    // `away` seconds of the run's clock.
    BackgroundTrip(double at, double away);

    // Gives the engine's ads SDK the run's clock.
    void installClock(eng::Engine& engine);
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
    std::shared_ptr<double> awaySeconds_ = std::make_shared<double>(0);
    double leftAt_ = 0, cameBackAt_ = 0;
    long long leaveFrame_ = 0, awayFrame_ = 0;
};

}  // namespace fd
