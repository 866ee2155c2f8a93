/*
 * Rebuilds the position from home_ every frame, so shifts never add up.
 */
#include "platform/ui/ShiftWhileShown.h"

#include "platform/ui/RectTransform.h"

namespace eng {

void ShiftWhileShown::onCreate() {
    // Read once at creation; a position set later by other code is overwritten on the next frame.
    if (auto* rt = object().getComponent<RectTransform>()) home_ = rt->anchoredPosition;
}

void ShiftWhileShown::onFrame() {
    auto* rt = object().getComponent<RectTransform>();
    if (!rt) return;
    bool beside = other && other->activeInHierarchy();
    rt->anchoredPosition = home_ + (beside ? shift : glm::vec2(0.0f));
}

}  // namespace eng
