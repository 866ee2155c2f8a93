#pragma once
// Filling a chore's bar. The chores show and hide their objects with eng::setShown.
#include "platform/Shown.h"
#include "platform/ui/Image.h"

namespace fd {

// Adds `amount` to the bar, kept within 0 to 1; true in the call that makes it full. Sums of
// small steps land a hair under 1 (120 frames of 1/120 of the bar, 250 scrubs of 0.004), so
// a bar within 1/10000 of full counts as full and is set to exactly 1: it can neither stop
// short of ending nor pass 1.
inline bool fillBar(eng::Image& bar, float amount) {
    if (bar.fillAmount >= 1.0f) return false;
    float f = bar.fillAmount + amount;
    if (f >= 1.0f - 1e-4f) f = 1.0f;
    bar.fillAmount = f < 0.0f ? 0.0f : f;
    return bar.fillAmount >= 1.0f;
}

}  // namespace fd
