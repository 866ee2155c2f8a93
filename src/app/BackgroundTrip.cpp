#include "app/BackgroundTrip.h"

#include <fmt/format.h>

#include <chrono>

#include "platform/NullBackend.h"
#include "platform/sdk/Ads.h"

namespace fd {

BackgroundTrip::BackgroundTrip(double at, double away) : at_(at), away_(away) {}

void BackgroundTrip::installClock(eng::Engine& engine) {
    using namespace std::chrono;
    const auto start = system_clock::now();
    eng::Engine* e = &engine;
    std::shared_ptr<double> away = awaySeconds_;
    auto* ads = engine.service<eng::AdsSdk>();
    if (!ads) return;
    ads->setClock([start, e, away] {
        auto since = duration<double>(e->time().unscaledTime() + *away);
        return start + duration_cast<system_clock::duration>(since);
    });
}

void BackgroundTrip::beforeFrame(eng::Engine& engine, eng::NullBackend& backend) {
    switch (phase_) {
        case Phase::Waiting:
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
            *awaySeconds_ += away_;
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
