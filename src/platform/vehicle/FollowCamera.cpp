#include "platform/vehicle/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/GroundPlane.h"
#include "platform/vehicle/VehicleSystem.h"

namespace eng {

void FollowCamera::fields(FieldVisitor& v) {
    v.field("target", target);
    v.field("followDistance", followDistance);
    v.field("height", height);
    v.field("positionDamping", positionDamping);
    v.field("lookHeight", lookHeight);
    v.field("maxLagDegrees", maxLagDegrees);
    v.field("lookAhead", lookAhead);
    v.field("leadSeconds", leadSeconds);
}

void FollowCamera::onEnable() {
    if (auto* s = engine().system<VehicleSystem>()) s->addCamera(*this);
}

void FollowCamera::onDisable() {
    if (auto* s = engine().system<VehicleSystem>()) s->removeCamera(*this);
}

void FollowCamera::place(const glm::vec3& targetPos, float yaw, float y) {
    glm::vec3 behind{std::sin(yaw), 0.0f, std::cos(yaw)};
    glm::vec3 pos = targetPos - behind * followDistance;
    pos.y = y;
    transform().setPosition(pos);
    transform().lookAt(targetPos + behind * lookAhead + glm::vec3(0.0f, lookHeight, 0.0f));
}

void FollowCamera::snap() {
    followed_ = target;
    if (!target) return;
    const Transform& t = target->transform();
    glm::vec3 p = t.position();
    lastHeading_ = plane::yawOf(t.rotation());
    turnRate_ = 0;
    place(p, lastHeading_, p.y + height);
}

void FollowCamera::follow(float dt) {
    if (!target) return;
    if (target.get() != followed_.get()) return snap();
    const Transform& t = target->transform();
    glm::vec3 p = t.position();
    glm::vec3 cam = transform().position();
    float heading = plane::yawOf(t.rotation());
    float k = 1.0f - std::exp(-std::max(0.0f, positionDamping) * std::max(0.0f, dt));
    // The turn rate is eased too: steps of the physics against the frames would shake it. A
    // jump (a vehicle put back on the road) is no turn.
    if (dt > 0.0f) {
        float rate = std::clamp(plane::wrapAngle(heading - lastHeading_) / dt, -2.5f, 2.5f);
        turnRate_ += (rate - turnRate_) * k;
    }
    lastHeading_ = heading;
    float lead = std::clamp(leadSeconds, 0.0f, 1.0f) * turnRate_;
    float wanted = heading + (std::isfinite(lead) ? lead : 0.0f);
    // Where we are round the target now; right above it there is no "round", so take the
    // target's own heading.
    glm::vec2 toTarget{p.x - cam.x, p.z - cam.z};
    float current =
        glm::dot(toTarget, toTarget) > 1e-8f ? std::atan2(toTarget.x, toTarget.y) : wanted;
    float lag = plane::wrapAngle(wanted - current) * (1.0f - k);
    // However fast the target turns, the camera never falls further round than maxLagDegrees,
    // so the target is never seen side-on.
    float limit = glm::radians(
        std::clamp(std::isfinite(maxLagDegrees) ? maxLagDegrees : 180.0f, 0.0f, 180.0f));
    float yaw = wanted - std::clamp(lag, -limit, limit);
    float y = cam.y + (p.y + height - cam.y) * k;
    place(p, yaw, y);
}

}  // namespace eng
