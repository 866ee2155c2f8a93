/*
 * Turns a held key into a synthetic finger: a Down at the widget's centre, Moves while scrubbing,
 * and an Up once the key goes, the widget is no longer reachable or the component is disabled.
 * holding_ pairs each Down with one Up.
 */
#include "platform/ui/HoldKey.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/UiSystem.h"

namespace eng {

void HoldKey::onFrame() {
    bool key = engine().input().action;
    UiSystem& ui = engine().ui();
    auto rect = ui.screenRect(object());
    bool reachable = rect && rect->w > 0 && rect->h > 0 && ui.shown(object());
    if (holding_ && (!key || !reachable)) {
        release();
        return;
    }
    if (!reachable || !key) return;
    if (!holding_) {
        x_ = rect->x + rect->w / 2;
        y_ = rect->y + rect->h / 2;
        // Only what a finger at the centre would hit; a covering panel takes nothing either.
        if (ui.hitObject(x_, y_) == nullptr) return;
        // When nothing was hit, holding_ stayed false, so the press is tried again next frame
        // while the key is down.
        engine().queuePointer({PointerEvent::Type::Down, kPointerId, x_, y_});
        holding_ = true;
        return;
    }
    if (!scrub) return;
    float step = scrubSpeed * ui.scaleOf(object()) * engine().time().deltaTime();
    // The rub turns round at 15% and 85% of the width: a rect 200 wide at x 100 is rubbed between
    // 130 and 270.
    float left = rect->x + rect->w * 0.15f, right = rect->x + rect->w * 0.85f;
    x_ += direction_ * step;
    if (x_ > right) x_ = right, direction_ = -1;
    if (x_ < left) x_ = left, direction_ = 1;
    engine().queuePointer({PointerEvent::Type::Move, kPointerId, x_, y_});
}

void HoldKey::onDisable() {
    if (holding_) release();
}

void HoldKey::release() {
    engine().queuePointer({PointerEvent::Type::Up, kPointerId, x_, y_});
    holding_ = false;
}

}  // namespace eng
