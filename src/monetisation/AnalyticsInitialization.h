#pragma once
// Has the analytics SDK check its dependencies when the app starts.
#include <string>

#include "platform/Component.h"

namespace fd {

class AnalyticsInitialization : public eng::Component {
  protected:
    void onFirstFrame() override;
};

// Logs one named event; never reports an error to the caller.
void logAnalyticsEvent(eng::Engine& engine, const std::string& name);

}  // namespace fd
