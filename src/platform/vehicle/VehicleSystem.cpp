#include "platform/vehicle/VehicleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace eng {

namespace {
constexpr float kMaxSteerDegrees = 80.0f;  // tan() runs away towards 90
constexpr float kMinWheelBase = 0.1f;
constexpr float kStandstill = 0.3f;  // m/s: slower than this counts as stopped

float axis(float v, float lo = -1.0f) {
    return std::isfinite(v) ? std::clamp(v, lo, 1.0f) : 0.0f;
}
float positiveOr(float v, float fallback) {
    return std::isfinite(v) && v > 0 ? v : fallback;
}
float nonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}
float towardsZero(float v, float by) {
    return v > 0 ? std::max(0.0f, v - by) : std::min(0.0f, v + by);
}
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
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
// spoil an autoplay run. Nobody drives under a full-screen card: a pedal held when it came
// up would otherwise drive on unseen.
float VehicleSystem::throttle() const {
    if (engine_.ui().modalShown()) return 0;
    if (bot.active) return axis(bot.throttle);
    return axis(axis(engine_.input().throttle) + axis(touch.throttle));
}

float VehicleSystem::brake() const {
    if (engine_.ui().modalShown()) return 0;
    if (bot.active) return axis(bot.brake, 0.0f);
    return axis(axis(engine_.input().brake, 0.0f) + axis(touch.brake, 0.0f), 0.0f);
}

float VehicleSystem::steer() const {
    if (engine_.ui().modalShown()) return 0;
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

// A held brake at a standstill turns into reverse throttle after a short wait, and stays
// reverse until the brake is let go, as in most driving games.
void VehicleSystem::gearFor(VehicleController& v, float speed, float dt) {
    if (v.brake_ <= 0 || v.throttle_ > 0) {
        v.reversing_ = false;
        v.stoppedFor_ = 0;
        return;
    }
    if (!v.reversing_) {
        v.stoppedFor_ = std::abs(speed) < kStandstill ? v.stoppedFor_ + dt : 0.0f;
        v.reversing_ = v.stoppedFor_ >= nonNegative(v.reverseDelay);
    }
    if (v.reversing_) {
        v.throttle_ = std::min(v.throttle_, -v.brake_);
        v.brake_ = 0;
    }
}

// Eases the steering towards the input: in at steerRate, back to the centre (or across it)
// at steerReturnRate, so a tapped key nudges and a held one turns in over a fraction of a
// second.
void VehicleSystem::steerTowards(VehicleController& v, float input, float dt) {
    bool returning = std::abs(input) < std::abs(v.steer_) || input * v.steer_ < 0;
    float rate = nonNegative(returning ? v.steerReturnRate : v.steerRate);
    float step = rate * dt;
    v.steer_ += std::clamp(input - v.steer_, -step, step);
}

void VehicleSystem::drive(VehicleController& v, float dt) {
    bool driven = v.engineRunning && v.controllable;
    if (!driven) {
        v.resetInputs();
    } else {
        v.throttle_ = throttle();
        v.brake_ = brake();
        steerTowards(v, steer(), dt);
    }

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
    if (driven) gearFor(v, speed, dt);

    // Rolling resistance always, and engine braking with the engine on and the pedal up,
    // take speed off towards standstill. Over its speed limit a driven vehicle's engine
    // holds back as with the pedal up, so the limit takes hold within a few metres instead
    // of the vehicle coasting down to it.
    float cap = nonNegative(v.speedLimit);
    bool over = driven && cap > 0 && speed > cap;
    bool pushing = speed * v.throttle_ > 0 && !over;
    float coasting = nonNegative(v.rollingResistance);
    if (driven && !pushing) coasting += nonNegative(v.engineBraking);
    float next = towardsZero(speed, coasting * dt);
    // Engine force along the heading, which stops adding once the top speed is reached but
    // never holds back a vehicle that is already faster (pushed, or going downhill).
    if (over)
        next = std::max(next, cap);
    else
        next += nonNegative(v.engineForce) / mass * v.throttle_ * dt;
    float limit = v.maxSpeed;
    if (cap > 0) limit = std::min(limit, cap);
    if (v.throttle_ > 0) next = std::min(next, std::max(speed, limit));
    if (v.throttle_ < 0) next = std::max(next, std::min(speed, -nonNegative(v.maxReverseSpeed)));
    // Brakes take speed off towards standstill and no further.
    next = towardsZero(next, nonNegative(v.brakeForce) / mass * v.brake_ * dt);
    float turnRate = rb->angularVelocity();
    if (driven) {
        // Bicycle model: the turn rate follows from the speed and the front wheels' angle,
        // which at speed turn less so that a straight row is easy to hold.
        float atTop = std::clamp(finiteOr(v.steerAtTopSpeed, 1.0f), 0.0f, 1.0f);
        // Full lock up to a walking pace, so a slow turn turns.
        float top = positiveOr(v.maxSpeed, 1.0f);
        float lock = std::clamp(nonNegative(v.fullLockSpeed), 0.0f, top * 0.9f);
        float share = std::clamp((std::abs(next) - lock) / (top - lock), 0.0f, 1.0f);
        v.steerScale_ = 1.0f - (1.0f - atTop) * share;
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
