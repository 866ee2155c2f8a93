#include "platform/vehicle/VehicleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace eng {

namespace {
constexpr float kMaxSteerDegrees = 80.0f;  // tan() runs away towards 90
constexpr float kMinWheelBase = 0.1f;

float axis(float v, float lo = -1.0f) {
    return std::isfinite(v) ? std::clamp(v, lo, 1.0f) : 0.0f;
}
float positiveOr(float v, float fallback) {
    return std::isfinite(v) && v > 0 ? v : fallback;
}
float nonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}
template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r == &item; });
}
}  // namespace

// The bot drives alone when it is on, so a stray key or a held on-screen control cannot
// spoil an autoplay run.
float VehicleSystem::throttle() const {
    if (bot.active) return axis(bot.throttle);
    return axis(axis(engine_.input().throttle) + axis(touch.throttle));
}

float VehicleSystem::brake() const {
    if (bot.active) return axis(bot.brake, 0.0f);
    return axis(axis(engine_.input().brake, 0.0f) + axis(touch.brake, 0.0f), 0.0f);
}

float VehicleSystem::steer() const {
    if (bot.active) return axis(bot.steer);
    return axis(axis(engine_.input().steer) + axis(touch.steerButtons) + axis(touch.wheel));
}

void VehicleSystem::addVehicle(VehicleController& v) {
    addOnce(vehicles_, v);
}
void VehicleSystem::removeVehicle(VehicleController& v) {
    removeFrom(vehicles_, v);
}
void VehicleSystem::addCamera(FollowCamera& c) {
    addOnce(cameras_, c);
}
void VehicleSystem::removeCamera(FollowCamera& c) {
    removeFrom(cameras_, c);
}

void VehicleSystem::fixedStep(float dt) {
    for (auto& r : std::vector<Ref<VehicleController>>(vehicles_))
        if (r && r->isActiveAndEnabled()) drive(*r, dt);
}

void VehicleSystem::drive(VehicleController& v, float dt) {
    bool driven = v.engineRunning && v.controllable;
    v.throttle_ = driven ? throttle() : 0.0f;
    v.brake_ = driven ? brake() : 0.0f;
    v.steer_ = driven ? steer() : 0.0f;

    RigidBody* rb = v.body();
    if (!rb) {
        if (!v.warned_)
            engine_.log().error(
                "VehicleController on {}: it needs an enabled RigidBody on the same object",
                v.object().path());
        v.warned_ = true;
        return;
    }
    if (rb->isKinematic()) return;  // moved by its transform, not by the wheels

    glm::vec3 heading = v.transform().forward();
    heading.y = 0;
    float len = glm::length(heading);
    if (len < 1e-4f) return;  // pointing straight up or down: no wheels on the ground
    heading /= len;

    glm::vec3 vel = rb->velocity();
    float speed = glm::dot(vel, heading);
    glm::vec3 lateral = vel - heading * speed;
    float mass = positiveOr(rb->mass, 1.0f);

    // Engine force along the heading, which stops adding once the top speed is reached but
    // never holds back a vehicle that is already faster (pushed, or going downhill).
    float next = speed + nonNegative(v.engineForce) / mass * v.throttle_ * dt;
    if (v.throttle_ > 0) next = std::min(next, std::max(speed, v.maxSpeed));
    if (v.throttle_ < 0) next = std::max(next, std::min(speed, -nonNegative(v.maxReverseSpeed)));
    // Brakes take speed off towards standstill and no further.
    float braking = nonNegative(v.brakeForce) / mass * v.brake_ * dt;
    next = next > 0 ? std::max(0.0f, next - braking) : std::min(0.0f, next + braking);
    float turnRate = rb->angularVelocity();
    if (driven) {
        // Bicycle model: the turn rate follows from the speed and the front wheels' angle.
        float angle = glm::radians(std::clamp(v.steerAngle(), -kMaxSteerDegrees, kMaxSteerDegrees));
        turnRate = next / std::max(v.wheelBase, kMinWheelBase) * std::tan(angle);
        rb->setAngularVelocity(turnRate);
    }
    // Rolling wheels carry the speed round with the heading, so the velocity points where
    // the vehicle will point at the end of this step; only slip from outside (a knock, a
    // slide) is left sideways, and the tyres take it off at `grip`.
    float turn = turnRate * dt;
    glm::vec3 ahead{heading.x * std::cos(turn) + heading.z * std::sin(turn), 0.0f,
                    heading.z * std::cos(turn) - heading.x * std::sin(turn)};
    lateral *= std::exp(-nonNegative(v.grip) * dt);
    rb->setVelocity(ahead * next + lateral);
}

void VehicleSystem::beforeDestroys(float dt) {
    for (auto& r : std::vector<Ref<FollowCamera>>(cameras_))
        if (r && r->isActiveAndEnabled()) r->follow(dt);
}

}  // namespace eng
