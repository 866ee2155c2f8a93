#include "gameplay/VehicleReset.h"

#include <cmath>
#include <limits>

#include "gameplay/GuidanceMarker.h"
#include "platform/Engine.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/GroundPlane.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

void VehicleReset::fields(eng::FieldVisitor& v) {
    v.field("followCamera", followCamera);
    v.field("resetButton", resetButton);
    v.field("routes", routes);
    v.field("guidance", guidance);
    v.field("stuckSeconds", stuckSeconds);
    v.field("progressDistance", progressDistance);
}

void VehicleReset::describe(eng::TypeBuilder<VehicleReset>& t) {
    t.op("ResetVehicle", &VehicleReset::ResetVehicle);
}

eng::SceneObject* VehicleReset::vehicle() const {
    return followCamera && followCamera->target ? followCamera->target.get() : nullptr;
}

void VehicleReset::onFirstFrame() {
    showButton(false);
}

void VehicleReset::watch(eng::SceneObject& v) {
    watched_ = &v;
    anchor_ = v.transform().position();
    stuckFor_ = 0;
    showButton(false);
    for (auto& [o, pose] : starts_)
        if (o == &v) return;
    starts_.push_back({&v, {v.transform().position(), v.transform().rotation()}});
}

void VehicleReset::showButton(bool on) {
    if (resetButton && resetButton->activeSelf() != on) resetButton->setActive(on);
}

void VehicleReset::onFrame() {
    // Remembered past its arrival: a vehicle stuck in the field it was led to is still
    // going there.
    if (guidance && guidance->current()) goal_ = guidance->current();
    eng::SceneObject* v = vehicle();
    if (!v || !v->activeInHierarchy()) return;
    if (watched_.get() != v) watch(*v);
    glm::vec3 at = v->transform().position();
    if (eng::plane::groundDistance(at, anchor_) > progressDistance) {
        // Moving, or freed by the player: start over from here.
        anchor_ = at;
        stuckFor_ = 0;
        showButton(false);
        return;
    }
    auto* vc = v->getComponent<eng::VehicleController>();
    auto* rb = v->getComponent<eng::RigidBody>();
    // Only a player who keeps trying to drive is stuck; a parked or paused vehicle is not.
    bool trying = vc && vc->controllable && vc->engineRunning && std::abs(vc->throttle()) > 0.1f &&
                  rb && !rb->isKinematic();
    if (trying) stuckFor_ += engine().time().deltaTime();
    if (stuckFor_ >= stuckSeconds) showButton(true);
}

bool VehicleReset::nearestMarker(const glm::vec3& at, const glm::vec3* goal, glm::vec3& position,
                                 glm::vec3& along) const {
    float best = std::numeric_limits<float>::max();
    bool found = false;
    float limit = goal ? eng::plane::groundDistance(at, *goal) + 1e-3f : 0;
    for (const auto& route : routes) {
        if (!route || !route->activeInHierarchy()) continue;
        const auto& marks = route->transform().children();
        for (size_t i = 0; i < marks.size(); ++i) {
            glm::vec3 p = marks[i]->position();
            if (goal && eng::plane::groundDistance(p, *goal) > limit) continue;
            float d = eng::plane::groundDistance(p, at);
            if (d >= best) continue;
            best = d;
            found = true;
            position = p;
            // Along the route: towards the next marker, or on from the one before the last.
            glm::vec3 dir{0.0f};
            if (i + 1 < marks.size())
                dir = marks[i + 1]->position() - p;
            else if (i > 0)
                dir = p - marks[i - 1]->position();
            dir.y = 0;
            along = glm::length(dir) > 1e-3f ? glm::normalize(dir) : glm::vec3(0.0f);
        }
    }
    return found;
}

const VehicleReset::Pose* VehicleReset::startOf(const eng::SceneObject& v) const {
    for (auto& [o, pose] : starts_)
        if (o.get() == &v) return &pose;
    return nullptr;
}

void VehicleReset::ResetVehicle() {
    eng::SceneObject* v = vehicle();
    if (!v) return;
    eng::Transform& t = v->transform();
    glm::vec3 at = t.position(), to = at, along{0.0f};
    glm::quat facing = t.rotation();
    const Pose* start = startOf(*v);
    // A machine now hitched to it is no goal any more.
    if (goal_ && goal_->activeInHierarchy() && !goal_->transform().isChildOf(t)) {
        glm::vec3 goal = goal_->transform().position();
        glm::vec3 way = goal - at;
        way.y = 0;
        // Never farther from the goal than it is now: a marker or the start that is closer,
        // else here, turned towards it.
        if (nearestMarker(at, &goal, to, along)) {
            glm::vec3 rest = goal - to;
            rest.y = 0;
            if (glm::dot(along, rest) <= 0) along = rest;
        } else if (start && eng::plane::groundDistance(start->position, goal) <
                                eng::plane::groundDistance(at, goal)) {
            to = start->position;
            along = goal - to;
            along.y = 0;
        } else {
            along = way;
        }
        if (glm::length(along) > 1e-3f) facing = eng::lookRotation(glm::normalize(along));
    } else if (nearestMarker(at, nullptr, to, along)) {
        if (glm::length(along) > 0) facing = eng::lookRotation(along);
    } else {
        if (!start) return;
        to = start->position;
        facing = start->rotation;
    }
    t.setPosition({to.x, at.y, to.z});  // the vehicle keeps its ride height
    t.setRotation(facing);
    if (auto* rb = v->getComponent<eng::RigidBody>()) {
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(0);
    }
    if (followCamera) followCamera->snap();
    anchor_ = t.position();
    stuckFor_ = 0;
    showButton(false);
}

}  // namespace fd
