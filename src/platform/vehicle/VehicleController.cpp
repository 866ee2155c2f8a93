/*
 * Holds a vehicle's settings and current input state, and registers it with VehicleSystem while it
 * is enabled. The system does the driving: it writes the inputs here and moves the rigid body that
 * body() finds, while speed() reads the motion back from that body.
 */
#include "platform/vehicle/VehicleController.h"

#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleSystem.h"

namespace eng {

RigidBody* VehicleController::body() const {
    // Searched afresh on each call, so a body that is disabled or replaced is noticed at once.
    for (auto& c : object().components())
        if (auto* rb = componentAs<RigidBody>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

float VehicleController::speed() const {
    RigidBody* rb = body();
    if (!rb) return 0.0f;
    glm::vec3 f = transform().forward();
    // Flattened and rescaled to length 1, so a pitched vehicle still reports its full ground
    // speed; pointing straight up or down gives 0.
    f.y = 0;
    float len = glm::length(f);
    return len > 1e-6f ? glm::dot(rb->velocity(), f / len) : 0.0f;
}

void VehicleController::fields(FieldVisitor& v) {
    v.field("engineRunning", engineRunning);
    v.field("controllable", controllable);
    v.field("maxSpeed", maxSpeed);
    v.field("maxReverseSpeed", maxReverseSpeed);
    v.field("engineForce", engineForce);
    v.field("brakeForce", brakeForce);
    v.field("maxSteerAngle", maxSteerAngle);
    v.field("wheelBase", wheelBase);
    v.field("grip", grip);
    v.field("rollingResistance", rollingResistance);
    v.field("engineBraking", engineBraking);
    v.field("steerRate", steerRate);
    v.field("steerReturnRate", steerReturnRate);
    v.field("steerAtTopSpeed", steerAtTopSpeed);
    v.field("reverseDelay", reverseDelay);
    v.field("fullLockSpeed", fullLockSpeed);
    v.field("speedLimit", speedLimit);
}

void VehicleController::onEnable() {
    if (auto* s = engine().system<VehicleSystem>()) s->addVehicle(*this);
}

void VehicleController::resetInputs() {
    throttle_ = brake_ = steer_ = 0;
    stoppedFor_ = 0;
    reversing_ = false;
}

void VehicleController::onDisable() {
    // Clears the inputs so that throttle() and steerAngle() don't keep reporting the last ones
    // while disabled.
    resetInputs();
    if (auto* s = engine().system<VehicleSystem>()) s->removeVehicle(*this);
}

}  // namespace eng
