/*
 * Gives the ads service a clock that follows the run instead of the system: start 1000 s, 20 s
 * unscaled and 5 s away read as 1025 s.
 */
#include "app/RunClock.h"

#include <chrono>

#include "platform/sdk/Ads.h"

namespace fd {

double RunClock::wallNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void RunClock::install(eng::Engine& engine, double startSeconds) {
    using namespace std::chrono;
    start_ = startSeconds;
    auto* ads = engine.service<eng::AdsSdk>();
    if (!ads) return;
    eng::Engine* e = &engine;
    // The callback shares ownership of this total and reads it at each call, so later changes to
    // it count.
    std::shared_ptr<double> away = away_;
    ads->setClock([startSeconds, e, away] {
        auto since = duration<double>(startSeconds + e->time().unscaledTime() + *away);
        return system_clock::time_point(duration_cast<system_clock::duration>(since));
    });
}

}  // namespace fd
