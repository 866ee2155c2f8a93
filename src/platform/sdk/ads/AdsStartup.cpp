/*
 * Applies the settings on every creation, but calls initialize() only while the SDK is not yet
 * initialised.
 */
#include "platform/sdk/ads/AdsStartup.h"

#include "platform/Engine.h"
#include "platform/sdk/Ads.h"

namespace eng {

void AdsStartup::onCreate() {
    AdsSdk& ads = ads_;
    ads.setRaiseAdEventsOnMainThread(true);
    ads.setIosAppPauseOnBackground(true);
    ads.setRequestConfiguration({{RequestConfiguration::kSimulatorId}});
    // A second launch scene in one run must not initialise twice.
    if (ads.initialized()) return;
    // The completion callback captures the log pointer rather than this component, so it still
    // works if the component is gone by then.
    Log* log = &engine().log();
    ads.initialize([log](const InitializationStatus& status) {
        for (const auto& [name, a] : status.adapters)
            log->debug("Ads adapter {}: {}, {} ({} ms)", name,
                       a.state == AdapterStatus::State::Ready ? "Ready" : "NotReady", a.description,
                       a.latencyMillis);
    });
}

}  // namespace eng
