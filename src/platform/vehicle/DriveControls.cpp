/*
 * Turns touches on buttons, pedals and a steering wheel into the touch inputs of VehicleSystem.
 * Buttons and pedals add to sums that several controls can share, so each remembers what it added
 * and subtracts the same amount on release. The wheel instead overwrites its own input in
 * setAngle, which also turns the drawn wheel.
 */
#include "platform/vehicle/DriveControls.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleSystem.h"

namespace eng {

namespace {
VehicleSystem* kit(Component& c) {
    return c.engine().system<VehicleSystem>();
}
float finiteOr0(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
}  // namespace

// ---- held controls ---------------------------------------------------------------------

void HeldControl::pointerDown(const PointerInfo&) {
    // Only the first finger engages; a second one just raises the count, so the input is not added
    // twice.
    if (presses_++ > 0) return;
    if (auto* k = kit(*this)) engage(*k);
}

void HeldControl::pointerUp(const PointerInfo&) {
    if (presses_ > 1)
        --presses_;  // another finger still holds it
    else
        release();  // (nothing when it was released already by being hidden)
}

void HeldControl::release() {
    if (presses_ == 0) return;
    presses_ = 0;
    if (auto* k = kit(*this)) disengage(*k);
}

void SteerButton::engage(VehicleSystem& k) {
    // Kept for disengage, because direction may change during the hold and subtracting the new
    // value would leave a remainder in the sum.
    applied_ = finiteOr0(direction);
    k.touch.steerButtons += applied_;
}

void SteerButton::disengage(VehicleSystem& k) {
    k.touch.steerButtons -= applied_;
    applied_ = 0;
}

void SteerButton::fields(FieldVisitor& v) {
    v.field("direction", direction);
}

void Pedal::engage(VehicleSystem& k) {
    appliedThrottle_ = kind == Kind::Throttle ? 1.0f : kind == Kind::Reverse ? -1.0f : 0.0f;
    appliedBrake_ = kind == Kind::Brake ? 1.0f : 0.0f;
    k.touch.throttle += appliedThrottle_;
    k.touch.brake += appliedBrake_;
}

void Pedal::disengage(VehicleSystem& k) {
    k.touch.throttle -= appliedThrottle_;
    k.touch.brake -= appliedBrake_;
    appliedThrottle_ = appliedBrake_ = 0;
}

void Pedal::fields(FieldVisitor& v) {
    v.field("kind", kind);
}

// ---- steering wheel ----------------------------------------------------------------------

bool SteeringWheel::pointerAngle(const PointerInfo& p, float& degrees) const {
    auto rect = engine().ui().screenRect(object());
    if (!rect) return false;
    float dx = p.x - (rect->x + rect->w * 0.5f);
    float dy = (rect->y + rect->h * 0.5f) - p.y;  // screen y runs down
    if (dx * dx + dy * dy < 4.0f) return false;   // too close to the hub to tell a direction
    degrees = glm::degrees(std::atan2(dy, dx));
    return true;
}

void SteeringWheel::setAngle(float degrees) {
    // At least 1 degree, so the division below is never by zero; a negative maxAngle works like a
    // positive one. With maxAngle 180, an angle of -90 gives a wheel input of 0.5.
    float limit = std::max(1.0f, std::abs(finiteOr0(maxAngle)));
    angle_ = std::clamp(finiteOr0(degrees), -limit, limit);
    transform().localRotation = glm::angleAxis(glm::radians(angle_), glm::vec3(0, 0, 1));
    if (auto* k = kit(*this)) k->touch.wheel = -angle_ / limit;
}

void SteeringWheel::pointerDown(const PointerInfo& p) {
    if (pointer_ >= 0) return;  // one hand on the wheel
    float a;
    if (!pointerAngle(p, a)) a = 0;
    pointer_ = p.id;
    lastPointer_ = a;
}

void SteeringWheel::pointerDrag(const PointerInfo& p) {
    if (p.id != pointer_) return;
    float a;
    if (!pointerAngle(p, a)) return;
    // Takes the short way across the seam at 180 degrees: from 170 to -170 the difference is -340,
    // which becomes +20.
    float turn = std::remainder(a - lastPointer_, 360.0f);
    lastPointer_ = a;
    setAngle(angle_ + turn);
}

void SteeringWheel::pointerUp(const PointerInfo& p) {
    if (p.id == pointer_) pointer_ = -1;
}

void SteeringWheel::onFrame() {
    if (held() || angle_ == 0) return;
    float back = std::max(0.0f, finiteOr0(returnSpeed)) * engine().time().unscaledDeltaTime();
    // Stops exactly at 0 instead of swinging past it, so the early return above ends the updates.
    setAngle(angle_ > 0 ? std::max(0.0f, angle_ - back) : std::min(0.0f, angle_ + back));
}

void SteeringWheel::onDisable() {
    pointer_ = -1;
    // Also zeroes the kit's wheel input, which would otherwise keep its last value.
    setAngle(0);
}

void SteeringWheel::fields(FieldVisitor& v) {
    v.field("maxAngle", maxAngle);
    v.field("returnSpeed", returnSpeed);
}

}  // namespace eng
