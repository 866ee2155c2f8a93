#pragma once
// The time of day that the ads SDK reads in runs that must repeat (headless, recorded or
// replayed): the start of the run, plus the frames' unscaled time, plus the time spent in the
// background, so that a run gives the same answers every time while game time stands still
// when the app is away.
#include <memory>

#include "platform/Engine.h"

namespace fd {

class RunClock {
  public:
    // `startSeconds`: the time of day the run began, in seconds since the epoch.
    void install(eng::Engine& engine, double startSeconds);
    void addAway(double seconds) { *away_ += seconds; }
    double away() const { return *away_; }
    void setAway(double seconds) { *away_ = seconds; }
    double start() const { return start_; }
    // The time of day now, in seconds since the epoch.
    static double wallNow();

  private:
    double start_ = 0;
    std::shared_ptr<double> away_ = std::make_shared<double>(0);
};

}  // namespace fd
