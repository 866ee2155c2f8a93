/*
 * Looks widgets up by path and turns a tap into a finger press and release queued on the engine.
 * Tapping and the reach test share the same conditions: shown, settled, and a rectangle with some
 * area. Only the reach test also asks what lies on top, so a caller that cares about covering asks
 * it first.
 */
#include "app/BotScreen.h"

#include <string>

#include "frontend/ButtonAnim.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace fd {

namespace {
constexpr double kTapInterval = 0.5;  // seconds between taps
}

eng::SceneObject* BotScreen::find(std::string_view path) const {
    std::string p(path);
    if (auto* o = scene_ ? scene_->find(p) : nullptr) return o;
    return engine_.persistentScene().find(p);
}

bool BotScreen::shown(Widget w) const {
    auto* o = find(w);
    return o && shown(*o);
}

bool BotScreen::shown(const eng::SceneObject& o) const {
    return engine_.ui().shown(o);
}

// A widget without the animation or the rectangle has no slide to wait for. The comparison is
// exact, not within a tolerance.
bool BotScreen::settled(const eng::SceneObject& o) const {
    auto* anim = o.getComponent<ButtonAnim>();
    auto* rt = o.getComponent<eng::RectTransform>();
    return !anim || !rt || rt->anchoredPosition == anim->originalPosition();
}

bool BotScreen::reachable(const eng::SceneObject& o) const {
    if (!shown(o) || !settled(o)) return false;
    auto r = engine_.ui().screenRect(o);
    if (!r || r->w <= 0 || r->h <= 0) return false;
    // The topmost target under the middle must be the widget or one of its children.
    for (auto* hit = engine_.ui().hitObject(r->x + r->w / 2, r->y + r->h / 2); hit;
         hit = hit->transform().parent() ? &hit->transform().parent()->object() : nullptr)
        if (hit == &o) return true;
    return false;
}

bool BotScreen::tap(Widget w) {
    auto* o = find(w);
    return o && tap(*o);
}

bool BotScreen::tap(const eng::SceneObject& o) {
    if (engine_.time().unscaledTime() < nextTapAt_ || !shown(o) || !settled(o)) return false;
    auto r = engine_.ui().screenRect(o);
    if (!r || r->w <= 0 || r->h <= 0) return false;
    float x = r->x + r->w / 2, y = r->y + r->h / 2;
    engine_.queuePointer({eng::PointerEvent::Type::Down, kTapFinger, x, y});
    engine_.queuePointer({eng::PointerEvent::Type::Up, kTapFinger, x, y});
    // Only a tap that went out starts the wait, so a refused one can be tried again next frame.
    nextTapAt_ = engine_.time().unscaledTime() + kTapInterval;
    return true;
}

}  // namespace fd
