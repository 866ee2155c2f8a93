#include "fieldwork/CropTrolley.h"

#include "platform/physics/RigidBody.h"

namespace fd {

void CropTrolley::placeAt(const eng::SceneObject& spot, bool withRotation) {
    if (!vehicle) return;
    auto& t = vehicle->transform();
    t.setPosition(spot.transform().position());
    if (withRotation) t.setRotation(spot.transform().rotation());
    // A moved body must not carry its old speed to the new spot.
    if (auto* rb = vehicle->getComponent<eng::RigidBody>()) {
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(0.0f);
    }
}

}  // namespace fd
