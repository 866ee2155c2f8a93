/*
 * Gives buttons, sliders and scroll views their response to the pointer. UiSystem sends them the
 * events; they change their own state or the anchors and position of a RectTransform, and the next
 * layout shows it. To turn pixels into values, sliders and scroll views ask UiSystem back for
 * rectangles and the canvas scale.
 */
#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace eng {

glm::vec4 Button::tint() const {
    if (!interactable) return disabledTint;
    return pressed_ ? pressedTint : glm::vec4(1.0f);
}

// Shortcuts and the confirm key arrive here directly, with no press before, so the state is tested
// once more.
void Button::pointerClick(const PointerInfo&) {
    if (interactable && isActiveAndEnabled()) invokeBindings(onClick);
}

void Slider::fields(FieldVisitor& v) {
    v.field("minValue", minValue);
    v.field("maxValue", maxValue);
    v.field("wholeNumbers", wholeNumbers);
    v.field("interactable", interactable);
    v.field("value", value_);
    v.field("fillRect", fillRect);
    v.field("handleRect", handleRect);
    v.field("onValueChanged", onValueChanged);
}

// The value is stored before the bindings run, so they read the new one, and a binding that sets
// the same value again stops at the comparison. The ends are put in order first because clamp
// needs the lower one first.
void Slider::setValue(float v) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    updateVisuals();
    invokeBindings(onValueChanged, Value(value_));
}

// Works with swapped ends too: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::updateVisuals() {
    float n = normalizedValue();
    if (auto* f = fillRect.get()) f->anchorMax.x = n;
    if (auto* h = handleRect.get()) {
        // Both anchors move together, so the handle travels without being stretched.
        h->anchorMin.x = n;
        h->anchorMax.x = n;
    }
}

// On a slider 200 pixels wide that starts at 100, a pointer at 150 gives 0.25, which is 2 on a
// range of 0 to 8.
void Slider::dragTo(const PointerInfo& p) {
    auto rect = engine().ui().screenRect(object());
    if (!rect || rect->w <= 0) return;
    float n = std::clamp((p.x - rect->x) / rect->w, 0.0f, 1.0f);
    setValue(minValue + n * (maxValue - minValue));
}

void ScrollRect::fields(FieldVisitor& v) {
    v.field("content", content);
    v.field("horizontal", horizontal);
    v.field("vertical", vertical);
    v.field("movementType", movementType);
    v.field("elasticity", elasticity);
    v.field("inertia", inertia);
    v.field("decelerationRate", decelerationRate);
}

// Gives the range of anchored positions that keeps the content over the view. Content 300 high in
// a view 100 high, tops aligned at position 0, gives 0 to 200 in y; content that fits gives a
// single point. With nothing to measure, both ends are the current position and clamping changes
// nothing.
void ScrollRect::contentBounds(glm::vec2& mn, glm::vec2& mx) const {
    mn = mx = content ? content->anchoredPosition : glm::vec2(0.0f);
    auto view = engine().ui().screenRect(object());
    auto cont = content ? engine().ui().screenRect(content->object()) : std::nullopt;
    if (!view || !cont) return;
    float s = engine().ui().scaleOf(object());
    glm::vec2 pos = content->anchoredPosition;
    // Content rect relative to the view, in canvas units (y up).
    float left = (cont->x - view->x) / s, right = (cont->x + cont->w - view->x - view->w) / s;
    float top = (view->y - cont->y) / s, bottom = (cont->y + cont->h - view->y - view->h) / s;
    // Horizontal: content's left edge no further right than the view's, right edge no further left.
    float overflowX = std::max(0.0f, (cont->w - view->w) / s);
    mx.x = pos.x - left;  // left edges aligned
    mn.x = mx.x - overflowX;
    (void)right;
    float overflowY = std::max(0.0f, (cont->h - view->h) / s);
    mn.y = pos.y - top;  // top edges aligned
    mx.y = mn.y + overflowY;
    (void)bottom;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    if (!content) return glm::vec2(0.0f);
    glm::vec2 mn, mx;
    contentBounds(mn, mx);
    glm::vec2 pos = content->anchoredPosition, n{0.0f};
    // x: left edges aligned at mx.x (0), right edges at mn.x (1); y: top edges at mn.y (1).
    if (mx.x > mn.x) n.x = (mx.x - pos.x) / (mx.x - mn.x);
    if (mx.y > mn.y) n.y = (mx.y - pos.y) / (mx.y - mn.y);
    return n;
}

// An axis on which the content fits is left as it is. Clearing the velocity keeps inertia from
// carrying the content away from the place just set.
void ScrollRect::setNormalizedPosition(glm::vec2 n) {
    if (!content) return;
    glm::vec2 mn, mx;
    contentBounds(mn, mx);
    if (mx.x > mn.x) content->anchoredPosition.x = mx.x - n.x * (mx.x - mn.x);
    if (mx.y > mn.y) content->anchoredPosition.y = mx.y - n.y * (mx.y - mn.y);
    velocity = glm::vec2(0.0f);
}

void ScrollRect::pointerDown(const PointerInfo&) {
    dragging_ = true;
    velocity = glm::vec2(0.0f);
}

void ScrollRect::pointerDrag(const PointerInfo& p) {
    if (!content) return;
    float s = engine().ui().scaleOf(object());
    // Pixels become canvas units, and dy changes sign because screen y runs down.
    glm::vec2 d{horizontal ? p.dx / s : 0.0f, vertical ? -p.dy / s : 0.0f};
    glm::vec2 pos = content->anchoredPosition + d;
    if (movementType == Movement::Clamped) {
        glm::vec2 mn, mx;
        contentBounds(mn, mx);
        pos = glm::clamp(pos, mn, mx);
    }
    float dt = std::max(1e-4f, engine().time().unscaledDeltaTime());
    // Taken from the distance really moved, so pushing against a clamped edge leaves no speed for
    // inertia.
    velocity = (pos - content->anchoredPosition) / dt;
    content->anchoredPosition = pos;
}

void ScrollRect::onFrame() {
    if (!content || dragging_) return;
    float dt = engine().time().unscaledDeltaTime();
    glm::vec2 pos = content->anchoredPosition;
    if (inertia && glm::length(velocity) > 1.0f) {
        pos += velocity * dt;
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.25,
        // each of two frames of 0.5 seconds halves it.
        velocity *= std::pow(decelerationRate, dt);
    } else {
        velocity = glm::vec2(0.0f);
    }
    if (movementType != Movement::Unrestricted) {
        glm::vec2 mn, mx;
        contentBounds(mn, mx);
        glm::vec2 target = glm::clamp(pos, mn, mx);
        if (movementType == Movement::Clamped) {
            pos = target;
        } else if (target != pos) {
            // Goes a share of the way back each frame: 0.02 seconds at elasticity 0.1 is a fifth,
            // so 50 units out become 40. The cap of 1 stops a long frame from overshooting, and
            // the floor prevents division by zero.
            float k = std::min(1.0f, dt / std::max(0.01f, elasticity));
            pos += (target - pos) * k;
            velocity = glm::vec2(0.0f);
        }
    }
    content->anchoredPosition = pos;
}

}  // namespace eng
