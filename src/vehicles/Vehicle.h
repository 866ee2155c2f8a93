#pragma once
// What the chores, the crop pick-ups and the sale ask of a vehicle: take the wheel from the
// player and give it back, slow it, move it, show or hide it and its driver, and the camera
// that follows it while it is driven. The tractor and the trolley tractor offer it.
#include "platform/SceneObject.h"

namespace eng {
class FollowCamera;
class RigidBody;
class VehicleController;
}  // namespace eng

namespace fd {

class Vehicle : public eng::Component {
  public:
    // The player loses the wheel: the engine stops and `drag` holds the vehicle where it
    // rolls to a halt.
    void hold(float drag);
    // The wheel back to the player, engine running, with `drag` for driving.
    void release(float drag);
    // Only the drag: the vehicle slows to a halt but stays in the player's hands.
    void brake(float drag);
    // The engine stops; who may drive is left as it is.
    void stopEngine();
    void show(bool shown);
    void showDriver(bool shown);
    // Puts the vehicle at the position (and the rotation) of `spot`; a moved body must not
    // carry its old speed to the new spot.
    void placeAt(const eng::SceneObject& spot, bool withRotation = true);

    // The camera that follows the vehicle: hidden for a cut-scene, nearer or further.
    void showFollowCamera(bool shown);
    void setFollowDistance(float metres);

  protected:
    // The vehicle's root object, its kit controller and body, its driver figure and the
    // follow camera, registered by each vehicle under its own field names.
    eng::Ref<eng::SceneObject> vehicle, driver;
    eng::Ref<eng::VehicleController> vehicleController;
    eng::Ref<eng::RigidBody> rb;
    eng::Ref<eng::FollowCamera> followCamera;

    void drivable(bool state, float drag);
};

}  // namespace fd
