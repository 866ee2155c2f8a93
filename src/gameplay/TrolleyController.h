#pragma once
#include "fieldwork/CropTrolley.h"

namespace eng {
class RigidBody;
class VehicleController;
}  // namespace eng

namespace fd {

// The trolley tractor: who may drive it.
class TrolleyController : public CropTrolley {
  public:
    eng::Ref<eng::VehicleController> vehicleController;
    eng::Ref<eng::RigidBody> rb;

    void IsTrolleyControllable(bool state, float drag) override;
    void fields(eng::FieldVisitor& v) override;
};

}  // namespace fd
