/*
 * Steers a driver onto a machine in stages and caps the vehicle's speed nearby. Each leadTo call
 * first updates the speed cap, then moves leg_ on from Direct to Round to Onto and returns the
 * object to head for. Separately, onFrame shows or hides the way-in marking by whether the machine
 * hangs under a vehicle. Disabling hides the marking and lifts the cap, and enabling starts again
 * at Direct.
 */
#include "gameplay/HitchApproach.h"

#include <cmath>

#include "gameplay/ArrivalArea.h"
#include "platform/physics/GroundPlane.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

void HitchApproach::fields(eng::FieldVisitor& v) {
    v.field("spot", spot);
    v.field("wayIn", wayIn);
    v.field("nearDistance", nearDistance);
    v.field("aheadAngle", aheadAngle);
    v.field("arriveDistance", arriveDistance);
    v.field("leaveDistance", leaveDistance);
    v.field("reach", reach);
    v.field("slowDistance", slowDistance);
    v.field("slowSpeed", slowSpeed);
}

eng::SceneObject& HitchApproach::leadTo(const eng::SceneObject& vehicle) {
    glm::vec3 at = vehicle.transform().position();
    float away = eng::plane::groundDistance(transform().position(), at);
    slow(vehicle, away < slowDistance);
    if (!spot) return object();
    if (away > leaveDistance) leg_ = Leg::Direct;
    if (leg_ == Leg::Direct) {
        // In the vehicle's own axes, x is sideways and z forward. With the defaults, a machine at
        // (6, 0) is 90 degrees off and outside reach.x, so Round begins; at (3, -1) it still
        // counts as passing and Direct stays.
        glm::vec3 local =
            glm::inverse(vehicle.transform().rotation()) * (transform().position() - at);
        float off = std::abs(std::atan2(local.x, local.z));
        bool passing = std::abs(local.x) < reach.x && local.z > -reach.y;
        if (away < nearDistance && off > glm::radians(aheadAngle) && !passing) leg_ = Leg::Round;
    }
    // Tested after the switch to Round, so a vehicle already at the spot goes on to Onto in the
    // same call.
    if (leg_ == Leg::Round && arrivedAt(*spot, at, arriveDistance)) leg_ = Leg::Onto;
    return leg_ == Leg::Round ? *spot : object();
}

void HitchApproach::onEnable() {
    leg_ = Leg::Direct;
}

void HitchApproach::onFrame() {
    if (!wayIn) return;
    if (wayIn->transform().isChildOf(transform()))
        wayIn->transform().setParent(transform().parent(), true);
    bool hitched = false;
    for (eng::Transform* p = transform().parent(); p && !hitched; p = p->parent())
        hitched = p->object().getComponent<eng::VehicleController>() != nullptr;
    if (wayIn->activeSelf() == hitched) wayIn->setActive(!hitched);
}

void HitchApproach::onDisable() {
    if (wayIn) wayIn->setActive(false);
    release();
}

void HitchApproach::slow(const eng::SceneObject& vehicle, bool close) {
    auto* drive = vehicle.getComponent<eng::VehicleController>();
    if (!close || slowSpeed <= 0 || !drive) return release();
    if (slowed_.get() == drive && drive->speedLimit == slowSpeed) return;
    // Only a vehicle with nothing else holding it back: one with a machine in tow already
    // goes at its working speed.
    if (drive->speedLimit > 0 && drive->speedLimit != slowSpeed) return;
    // slowed_ remembers one vehicle, so the previous one must get its speed back before being
    // replaced.
    release();
    drive->speedLimit = slowSpeed;
    slowed_ = eng::Ref<eng::VehicleController>(drive);
}

void HitchApproach::release() {
    // Hitching sets the working speed in place of this one: that stays.
    if (slowed_ && slowed_->speedLimit == slowSpeed) slowed_->speedLimit = 0;
    slowed_ = {};
}

}  // namespace fd
