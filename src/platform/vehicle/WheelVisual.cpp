/*
 * Rolls and steers a drawn wheel to match its vehicle, rebuilding the rotation each frame from the
 * pose saved on the first one, so errors don't pile up.
 */
#include "platform/vehicle/WheelVisual.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace eng {

void WheelVisual::fields(FieldVisitor& v) {
    v.field("vehicle", vehicle);
    v.field("radius", radius);
    v.field("steer", steer);
}

VehicleController* WheelVisual::follows() const {
    return vehicle ? vehicle.get() : object().getComponentInParent<VehicleController>();
}

void WheelVisual::onFirstFrame() {
    rest_ = transform().localRotation;
}

void WheelVisual::onFrame() {
    VehicleController* vc = follows();
    if (!vc) return;
    const float dt = engine().time().deltaTime();
    // Without a radius, half the world height scale serves: 0.7 gives 0.35.
    const float r = radius > 0 ? radius : 0.5f * std::abs(transform().lossyScale().y);
    // Distance over radius, in radians: 6 m/s for 0.02 s at radius 0.3 adds 0.4.
    if (r > 1e-4f) rolled_ += static_cast<double>(vc->speed() * dt / r);
    // Within one turn, so a long drive keeps the float angle precise.
    const auto turn = static_cast<float>(std::fmod(rolled_, glm::two_pi<double>()));
    const float yaw = glm::radians(steer * vc->steerAngle());
    // The roll applies first, about the axle, then the steering swings that axle.
    transform().localRotation =
        rest_ * glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(turn, glm::vec3(1, 0, 0));
}

}  // namespace eng
