#include "monetisation/AnalyticsInitialization.h"

#include "platform/Engine.h"

namespace fd {

void AnalyticsInitialization::onFirstFrame() {
    eng::Engine* e = &engine();
    // The continuation runs on the main thread; it must not touch this component, which may
    // be gone by then.
    e->analytics().checkAndFixDependencies([e](eng::DependencyStatus status) {
        if (status == eng::DependencyStatus::Available) {
            e->analytics().defaultInstance();
        } else {
            e->log().error("Could not resolve all Analytics dependencies: {}",
                           eng::dependencyStatusName(status));
        }
    });
}

void logAnalyticsEvent(eng::Engine& engine, const std::string& name) {
    engine.analytics().logEvent(name);
}

}  // namespace fd
