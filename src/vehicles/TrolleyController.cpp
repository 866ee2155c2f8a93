/*
 * Registers the references that the shared Vehicle methods act on.
 */
#include "vehicles/TrolleyController.h"

#include "platform/physics/RigidBody.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

void TrolleyController::fields(eng::FieldVisitor& v) {
    v.field("vehicle", vehicle);
    v.field("vehicleController", vehicleController);
    v.field("rb", rb);
    // TractorController registers this same member as "farmer", so the two names are not
    // interchangeable.
    v.field("driver", driver);
    v.field("followCamera", followCamera);
}

}  // namespace fd
