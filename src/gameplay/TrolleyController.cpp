/*
 * Gives or takes control of the trolley tractor: one flag sets both engine and controls, while
 * drag is passed separately and applied even without a vehicle controller.
 */
#include "gameplay/TrolleyController.h"

#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

void TrolleyController::fields(eng::FieldVisitor& v) {
    v.field("vehicle", vehicle);
    v.field("vehicleController", vehicleController);
    v.field("rb", rb);
    v.field("driver", driver);
}

void TrolleyController::IsTrolleyControllable(bool state, float drag) {
    if (vehicleController) {
        vehicleController->engineRunning = state;
        vehicleController->controllable = state;
    }
    if (rb) rb->setDrag(drag);
}

}  // namespace fd
