#include "gameplay/HitchApproach.h"

#include <cmath>

#include "gameplay/ArrivalArea.h"
#include "platform/physics/GroundPlane.h"

namespace fd {

void HitchApproach::fields(eng::FieldVisitor& v) {
    v.field("spot", spot);
    v.field("nearDistance", nearDistance);
    v.field("aheadAngle", aheadAngle);
    v.field("arriveDistance", arriveDistance);
    v.field("reach", reach);
}

eng::SceneObject& HitchApproach::leadTo(const eng::SceneObject& vehicle) {
    if (!spot) return object();
    glm::vec3 at = vehicle.transform().position();
    glm::vec3 local = glm::inverse(vehicle.transform().rotation()) * (transform().position() - at);
    float off = std::abs(std::atan2(local.x, local.z));
    bool near = eng::plane::groundDistance(transform().position(), at) < nearDistance;
    bool passing = std::abs(local.x) < reach.x && local.z > -reach.y;
    if (!round_ && near && off > glm::radians(aheadAngle) && !passing) round_ = true;
    // Only the spot ends the way round: back there the machine is further than nearDistance
    // (the spot stands further off than that), so the marker does not flick back and forth.
    if (round_ && arrivedAt(*spot, at, arriveDistance)) round_ = false;
    return round_ ? *spot : object();
}

}  // namespace fd
