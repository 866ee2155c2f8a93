/*
 * Carries out the commands the game gives a vehicle, by way of its controller, body, driver and
 * camera. A reference left empty makes its part of a command do nothing.
 */
#include "vehicles/Vehicle.h"

#include "platform/Shown.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

// Engine and control change together here; brake and stopEngine exist to change one thing alone.
// The drag is set even without a controller.
void Vehicle::drivable(bool state, float drag) {
    if (vehicleController) {
        vehicleController->engineRunning = state;
        vehicleController->controllable = state;
    }
    if (rb) rb->setDrag(drag);
}

void Vehicle::hold(float drag) {
    drivable(false, drag);
}

void Vehicle::release(float drag) {
    drivable(true, drag);
}

void Vehicle::brake(float drag) {
    if (rb) rb->setDrag(drag);
}

void Vehicle::stopEngine() {
    if (vehicleController) vehicleController->engineRunning = false;
}

void Vehicle::show(bool shown) {
    eng::setShown(vehicle, shown);
}

void Vehicle::showDriver(bool shown) {
    eng::setShown(driver, shown);
}

void Vehicle::placeAt(const eng::SceneObject& spot, bool withRotation) {
    if (!vehicle) return;
    auto& t = vehicle->transform();
    t.setPosition(spot.transform().position());
    if (withRotation) t.setRotation(spot.transform().rotation());
    // The body is looked up on the moved object itself, so its motion is cleared even when rb is
    // empty.
    if (auto* body = vehicle->getComponent<eng::RigidBody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(0.0f);
    }
}

void Vehicle::showFollowCamera(bool shown) {
    eng::setShown(followCamera, shown);
}

void Vehicle::setFollowDistance(float metres) {
    if (followCamera) followCamera->followDistance = metres;
}

}  // namespace fd
