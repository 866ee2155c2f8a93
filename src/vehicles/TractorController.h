#pragma once
// The tractor as the game sees it: who may drive it, a short freeze, a fixed parking spot
// and its paint.
#include <vector>

#include "vehicles/Vehicle.h"

namespace eng {
class Material;
class Renderer;
}  // namespace eng

namespace fd {

// What holds a vehicle still while it is held; see eng::RigidBody::hold.
inline constexpr const char* kFreezeHold = "freeze";
inline constexpr const char* kPauseHold = "pause";
inline constexpr const char* kObjectiveHold = "objective";

class TractorController : public Vehicle {
  public:
    void IsTractorControllable(bool farmerState, bool state, float drag);
    void TractorKinematics();
    void PositionReset();
    // Repaints the body's paint and every material of the wheels.
    void paint(const eng::Material& body, const eng::Material& wheels);
    // The top speed while a machine is hitched.
    void setSpeedLimit(float metresPerSecond);
    // Stops the tractor at the end of a field job; the driver stays aboard if asked.
    void Park(bool driverStays);
    // Light drag: the tractor rolls to a halt rather than stopping dead.
    static constexpr float kParkDrag = 0.5f;

    static constexpr float kResetX = 271.0f, kResetZ = 220.0f;

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<TractorController>& b);

  private:
    void KinematicsFalse();

    eng::Ref<eng::SceneObject> pathArrow;
    eng::Ref<eng::Renderer> body;
    std::vector<eng::Ref<eng::Renderer>> wheels;
};

}  // namespace fd
