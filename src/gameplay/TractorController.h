#pragma once
// The tractor as the game sees it: who may drive it, a short freeze and a fixed parking
// spot.
#include <vector>

#include "platform/SceneObject.h"

namespace eng {
class Renderer;
class RigidBody;
class VehicleController;
}  // namespace eng

namespace fd {

// What holds a vehicle still while it is held; see eng::RigidBody::hold.
inline constexpr const char* kFreezeHold = "freeze";
inline constexpr const char* kPauseHold = "pause";
inline constexpr const char* kObjectiveHold = "objective";

class TractorController : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> farmer, vehicle, pathArrow;
    eng::Ref<eng::Renderer> body;
    std::vector<eng::Ref<eng::Renderer>> wheels;
    eng::Ref<eng::VehicleController> vehicleController;
    eng::Ref<eng::RigidBody> rb;

    void IsTractorControllable(bool farmerState, bool state, float drag);
    void TractorKinematics();
    void PositionReset();
    // Stops the tractor at the end of a field job; the driver stays aboard if asked.
    void Park(bool driverStays);

    static constexpr float kResetX = 271.0f, kResetZ = 220.0f;

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<TractorController>& b);

  private:
    void KinematicsFalse();
};

}  // namespace fd
