#pragma once
#include "platform/SceneObject.h"

namespace eng {
class RigidBody;
class VehicleController;
}  // namespace eng

namespace fd {

// The trolley tractor: who may drive it, and the crop loads on its trailer.
class TrolleyController : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> vehicle;
    eng::Ref<eng::VehicleController> vehicleController;
    eng::Ref<eng::RigidBody> rb;
    eng::Ref<eng::SceneObject> driver, wheatLoaded, riceLoaded, cornLoaded, sunflowerLoaded,
        cottonLoaded;

    void IsTrolleyControllable(bool state, float drag);
    void fields(eng::FieldVisitor& v) override;
};

}  // namespace fd
