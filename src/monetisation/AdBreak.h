#pragma once
// The pause a loading screen holds before it goes on: a second, the interstitial ad, another
// second. Each screen that leads somewhere new shows it the same way.
#include <functional>

#include "platform/Sequence.h"

namespace fd {

// Runs `beforeAd` (if set) after the first second, shows the interstitial, and runs `then`
// after the second. Started with the component's startSequence, it ends with the component.
eng::Sequence adBreak(std::function<void()> then, std::function<void()> beforeAd = {});

}  // namespace fd
