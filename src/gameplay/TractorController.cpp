/*
 * Gives or takes control of the tractor, freezes it briefly, moves the plough between two poses
 * and puts the tractor back on its fixed spot. A freeze runs in two steps: TractorKinematics makes
 * the body kinematic, and KinematicsFalse frees it 0.2 s later unless the game is holding the
 * vehicle by then.
 */
#include "gameplay/TractorController.h"

#include "gameplay/GameController.h"
#include "platform/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

void TractorController::fields(eng::FieldVisitor& v) {
    v.field("farmer", farmer);
    v.field("vehicle", vehicle);
    v.field("pathArrow", pathArrow);
    v.field("body", body);
    v.field("wheels", wheels);
    v.field("vehicleController", vehicleController);
    v.field("rb", rb);
}

void TractorController::describe(eng::TypeBuilder<TractorController>& b) {
    b.op("TractorKinematics", &TractorController::TractorKinematics)
        .op("KinematicsFalse", &TractorController::KinematicsFalse)
        .op("DrawPlough", &TractorController::DrawPlough)
        .op("WithdrawPlough", &TractorController::WithdrawPlough)
        .op("PositionReset", &TractorController::PositionReset);
}

void TractorController::IsTractorControllable(bool farmerState, bool state, float drag) {
    // The driver sits in the tractor whenever the player drives it, and when a field job
    // that kept him aboard has just ended.
    if (farmer) farmer->setActive(farmerState || state);
    if (vehicleController) {
        vehicleController->engineRunning = state;
        vehicleController->controllable = state;
    }
    if (rb) rb->setDrag(drag);
}

void TractorController::TractorKinematics() {
    if (rb) rb->setKinematic(true);
    // The method is named by a string, the one describe registers, so a rename must change both.
    invoke("KinematicsFalse", 0.2f);
}

void TractorController::KinematicsFalse() {
    auto* gc = GameController::instance.get();
    // No retry is scheduled here: a body still held at this moment stays kinematic until something
    // else frees it.
    if (gc && gc->vehicleHeld()) return;  // the pause or the objective keeps it standing
    if (rb) rb->setKinematic(false);
}

void TractorController::DrawPlough() {
    if (!plough) return;
    eng::tweenLocalRotation(plough->transform(), {11.236f, 0.0f, 0.0f}, 1.0f);
    eng::tweenLocalPosition(plough->transform(), {-0.03f, -1.15f, -2.49f}, 1.0f);
}

void TractorController::WithdrawPlough() {
    if (!plough) return;
    eng::tweenLocalRotation(plough->transform(), {62.0f, 0.0f, 0.0f}, 1.0f);
    eng::tweenLocalPosition(plough->transform(), {-0.03f, -0.63f, -2.83f}, 1.0f);
}

void TractorController::PositionReset() {
    // The current height is kept; only x and z are fixed.
    glm::vec3 p = transform().position();
    transform().setPosition({kResetX, p.y, kResetZ});
}

}  // namespace fd
