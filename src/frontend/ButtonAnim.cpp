/*
 * Parks a widget off-screen at creation and, once actNow is set, moves it in a straight line to
 * its designed position at constant speed.
 */
#include "frontend/ButtonAnim.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace fd {

// Only the sliding axis is replaced, so the widget travels parallel to one screen axis.
glm::vec2 ButtonAnim::startPosition(SlideFrom from, glm::vec2 designed) {
    switch (from) {
        case SlideFrom::Left:
            return {-2000.0f, designed.y};
        case SlideFrom::Right:
            return {800.0f, designed.y};
        case SlideFrom::Top:
            return {designed.x, 1000.0f};
        case SlideFrom::Bottom:
            return {designed.x, -1000.0f};
    }
    return designed;
}

void ButtonAnim::onCreate() {
    getRect_ = eng::Ref<eng::RectTransform>(object().getComponent<eng::RectTransform>());
    if (!getRect_) return;
    // The designed position must be saved before the next line overwrites it, since it is the
    // slide's target.
    originalPosition_ = getRect_->anchoredPosition;
    getRect_->anchoredPosition = startPosition(slideFrom, originalPosition_);
}

void ButtonAnim::onFrame() {
    if (!actNow || !getRect_) return;
    glm::vec2 pos = getRect_->anchoredPosition, to = originalPosition_ - pos;
    float step = kSpeed * engine().time().unscaledDeltaTime(), len = glm::length(to);
    // At 0.016 s a frame the step is 64 units. A remaining distance within one step lands exactly
    // on the target, which also keeps a zero length out of the division.
    pos = len <= step ? originalPosition_ : pos + to * (step / len);
    if (glm::length(originalPosition_ - pos) < 0.05f) pos = originalPosition_;
    getRect_->anchoredPosition = pos;
}

}  // namespace fd
