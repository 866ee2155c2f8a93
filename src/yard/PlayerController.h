#pragma once
// The farmer on foot: walks along his own forward axis and turns with the on-screen joystick,
// drives the walk blend "MoveZ", and stops the joystick when he reaches a shop area.
#include "platform/SceneObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Joystick.h"

namespace fd {

class PlayerController : public eng::Component {
  public:
    static constexpr float kForwardSpeed = 5.0f, kBackwardSpeed = 3.5f;  // units per second
    static constexpr float kBlendRate = 4.0f;                            // blend units per second

    float turnSpeed = 90.0f;  // degrees per second at full sideways input
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Joystick> fixedJoystick;
    bool rotateByFinger = false;  // a finger is down on the drag area

    float moveZ() const { return moveZ_; }

    void fields(eng::FieldVisitor& v) override {
        v.field("turnSpeed", turnSpeed);
        v.field("animator", animator);
        v.field("fixedJoystick", fixedJoystick);
    }

  protected:
    void onFrame() override;
    void onTriggerEnter(eng::Collider& other) override;

  private:
    float forwardSpeed_ = kForwardSpeed;
    float horizontalInput_ = 0, verticalInput_ = 0;
    float moveZ_ = 0;
    bool keysStopped_ = false;
};

// The touch area beside the joystick: a finger down on it stops the joystick's sideways input
// from turning the farmer, and dragging turns him instead.
class FarmerMovement : public eng::Component {
  public:
    eng::Ref<PlayerController> playerController;
    eng::Ref<eng::SceneObject> farmer;

    void PointerDown();
    void PointerUp();
    void Drag(float dx);  // screen pixels since the last drag event

    void fields(eng::FieldVisitor& v) override {
        v.field("playerController", playerController);
        v.field("farmer", farmer);
    }
    static void describe(eng::TypeBuilder<FarmerMovement>& b) {
        b.op("PointerDown", &FarmerMovement::PointerDown)
            .op("PointerUp", &FarmerMovement::PointerUp)
            .op("Drag", &FarmerMovement::Drag);
    }
};

// Spins its object about its own vertical axis, 25 degrees per second (showpieces).
class Rotation : public eng::Component {
  protected:
    void onFrame() override;
};

}  // namespace fd
