#include "vehicles/TractorController.h"

#include "machines/Machine.h"
#include "platform/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

void TractorController::fields(eng::FieldVisitor& v) {
    v.field("farmer", driver);
    v.field("vehicle", vehicle);
    v.field("pathArrow", pathArrow);
    v.field("body", body);
    v.field("wheels", wheels);
    v.field("vehicleController", vehicleController);
    v.field("rb", rb);
    v.field("followCamera", followCamera);
}

void TractorController::describe(eng::TypeBuilder<TractorController>& b) {
    b.op("TractorKinematics", &TractorController::TractorKinematics)
        .op("KinematicsFalse", &TractorController::KinematicsFalse)
        .op("PositionReset", &TractorController::PositionReset)
        .op("Park", &TractorController::Park)
        .later("KinematicsFalse");
}

void TractorController::IsTractorControllable(bool farmerState, bool state, float drag) {
    // The driver sits in the tractor whenever the player drives it. Parked with a machine
    // hitched, the tractor has just ended a field job with the player at the wheel, so the
    // driver stays aboard; a tractor parked for another vehicle has no machine, nor driver.
    bool jobEnded = !object().getComponentsInChildren<Machine>().empty();
    showDriver(farmerState || state || jobEnded);
    drivable(state, drag);
}

void TractorController::Park(bool driverStays) {
    IsTractorControllable(driverStays, false, kParkDrag);
}

void TractorController::TractorKinematics() {
    if (rb) rb->hold(kFreezeHold, true);
    invoke("KinematicsFalse", 0.2f);
}

void TractorController::KinematicsFalse() {
    // Ends the freeze only: a pause that began inside it still holds the tractor.
    if (rb) rb->hold(kFreezeHold, false);
}

void TractorController::paint(const eng::Material& bodyPaint, const eng::Material& wheelPaint) {
    // The body's first material is its paint; the dirt and the clean look replace only that.
    if (body) body->setMaterial(bodyPaint);
    for (auto& w : wheels)
        if (w) w->paintAll(wheelPaint);
}

void TractorController::setSpeedLimit(float metresPerSecond) {
    if (vehicleController) vehicleController->speedLimit = metresPerSecond;
}

void TractorController::PositionReset() {
    glm::vec3 p = transform().position();
    transform().setPosition({kResetX, p.y, kResetZ});
}

}  // namespace fd
