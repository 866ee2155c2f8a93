/*
 * Sends the app to the background once, at a set game time, and asks for its return on the
 * following call. beforeFrame() moves from Waiting to Away to Back and stays there, so one object
 * makes one trip. The figures it notes on the way are what summary() reports, which therefore has
 * meaning only after the return.
 */
#include "app/BackgroundTrip.h"

#include <fmt/format.h>

#include "platform/NullBackend.h"

namespace fd {

BackgroundTrip::BackgroundTrip(double at, double away, RunClock& clock)
    : at_(at), away_(away), clock_(clock) {}

void BackgroundTrip::beforeFrame(eng::Engine& engine, eng::NullBackend& backend) {
    switch (phase_) {
        case Phase::Waiting:
            // A negative start time means no trip at all.
            if (at_ < 0 || engine.time().time() < at_) return;
            leftAt_ = engine.time().time();
            leaveFrame_ = engine.time().frameCount();
            engine.log().debug("Run: the app goes to the background at {:.3f} s.", leftAt_);
            backend.pendingInput().toBackground = true;
            phase_ = Phase::Away;
            return;
        case Phase::Away:
            // Whatever ran since the app left must not have stepped the game.
            awayFrame_ = engine.time().frameCount();
            cameBackAt_ = engine.time().time();
            // Nobody waits for the absence: the clock is moved on by its length instead, while
            // game time is left alone.
            clock_.addAway(away_);
            engine.log().debug("Run: the app comes back after {} s.", away_);
            backend.pendingInput().toForeground = true;
            phase_ = Phase::Back;
            return;
        case Phase::Back:
            return;
    }
}

std::string BackgroundTrip::summary() const {
    return fmt::format(
        "in the background at {:.3f} s of game time for {} s of the clock; back at {:.3f} s "
        "of game time; {} frames stepped while away",
        leftAt_, away_, cameBackAt_, framesWhileAway());
}

}  // namespace fd
