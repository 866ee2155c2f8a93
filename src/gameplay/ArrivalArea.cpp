/*
 * Tests a position against the place's rectangle, or against a plain ground distance when no
 * enabled area is there.
 */
#include "gameplay/ArrivalArea.h"

#include <cmath>

#include "platform/physics/GroundPlane.h"

namespace fd {

bool arrivedAt(const eng::SceneObject& place, const glm::vec3& at, float distance) {
    auto* area = place.getComponent<ArrivalArea>();
    if (!area || !area->enabled())
        return eng::plane::groundDistance(place.transform().position(), at) < distance;
    // Undoing the place's rotation lets the turned rectangle be tested axis by axis.
    glm::vec3 local =
        glm::inverse(place.transform().rotation()) * (at - place.transform().position());
    // Height is ignored and the edge counts as inside: a size of 10 reaches 5 each way.
    return std::abs(local.x) <= area->size.x * 0.5f && std::abs(local.z) <= area->size.y * 0.5f;
}

}  // namespace fd
