#include "gameplay/VehicleReset.h"

#include <cmath>
#include <limits>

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

bool VehicleReset::nearestMarker(const glm::vec3& at, glm::vec3& position, glm::vec3& along) const {
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (const auto& route : routes) {
        if (!route || !route->activeInHierarchy()) continue;
        const auto& marks = route->transform().children();
        for (size_t i = 0; i < marks.size(); ++i) {
            glm::vec3 p = marks[i]->position();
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

void VehicleReset::ResetVehicle() {
    eng::SceneObject* v = vehicle();
    if (!v) return;
    eng::Transform& t = v->transform();
    glm::vec3 at = t.position(), to, along;
    glm::quat facing = t.rotation();
    if (nearestMarker(at, to, along)) {
        if (glm::length(along) > 0) facing = eng::lookRotation(along);
    } else {
        bool known = false;
        for (auto& [o, pose] : starts_)
            if (o.get() == v) {
                to = pose.position;
                facing = pose.rotation;
                known = true;
            }
        if (!known) return;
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
