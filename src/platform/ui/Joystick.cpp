/*
 * Turns presses and drags into a stick value: follow() measures the finger from the base's centre,
 * limits it to the radius and sets handle and value together; reset() clears both.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace eng {

void Joystick::fields(FieldVisitor& v) {
    v.field("handle", handle);
    v.field("radius", radius);
    v.field("deadZone", deadZone);
}

void Joystick::reset() {
    value_ = glm::vec2(0.0f);
    held_ = false;
    if (auto* h = handle.get()) h->anchoredPosition = glm::vec2(0.0f);
}

void Joystick::follow(const PointerInfo& p) {
    auto rect = engine().ui().screenRect(object());
    if (!rect || radius <= 0) return;
    float scale = engine().ui().scaleOf(object());
    // Screen y runs down; the stick's up is positive.
    glm::vec2 offset{(p.x - (rect->x + rect->w / 2)) / scale,
                     ((rect->y + rect->h / 2) - p.y) / scale};
    float len = glm::length(offset);
    // Shortens the offset but keeps its direction: with radius 90, (120, 90) is 150 long and
    // becomes (72, 54), read as (0.8, 0.6).
    if (len > radius) offset *= radius / len;
    if (auto* h = handle.get()) h->anchoredPosition = offset;
    glm::vec2 v = offset / radius;
    // Inside the dead zone the handle still moves and the stick counts as held.
    value_ = glm::length(v) < deadZone ? glm::vec2(0.0f) : v;
    held_ = true;
}

}  // namespace eng
