/*
 * Adds up one shared angle from ground speed and a steady rate, then sets each part to its stored
 * first-frame rotation turned by that angle.
 */
#include "machines/MachineParts.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

void MachineParts::fields(eng::FieldVisitor& v) {
    working.fields(v);
    v.field("parts", parts);
    v.field("radius", radius);
    v.field("turnRate", turnRate);
}

void MachineParts::onFirstFrame() {
    rest_.clear();
    // An empty reference still gets an entry, so rest_[i] keeps matching parts[i].
    for (auto& p : parts) rest_.push_back(p ? p->transform().localRotation : glm::quat{1, 0, 0, 0});
}

void MachineParts::onFrame() {
    if (!working.on() || engine().effectsPaused()) return;
    const float dt = engine().time().deltaTime();
    float speed = 0;  // a machine standing loose in the yard has no ground speed
    if (auto* vc = object().getComponentInParent<eng::VehicleController>()) speed = vc->speed();
    float step = turnRate * dt;
    // Rolling without slip: 3 m/s for 0.1 s on a 0.3 m radius is 1 radian, about 57.3 degrees.
    if (radius > 1e-3f) step += glm::degrees(speed * dt / radius);
    angle_ = std::fmod(angle_ + step, 360.0f);
    const glm::quat turn = glm::angleAxis(glm::radians(angle_), glm::vec3(1, 0, 0));
    for (size_t i = 0; i < parts.size() && i < rest_.size(); ++i)
        if (parts[i]) parts[i]->transform().localRotation = rest_[i] * turn;
}

}  // namespace fd
