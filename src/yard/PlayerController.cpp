/*
 * Each frame the stick, or the keys where the stick rests, gives a forward and a sideways input.
 * The forward one moves the farmer and ramps the walk blend; the sideways one turns him unless
 * rotateByFinger is set. The drag area sets and clears that flag and turns its farmer directly.
 * Entering a shop area resets the stick and mutes the keys until a frame finds both key axes at
 * zero.
 */
#include "yard/PlayerController.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Joystick.h"

namespace fd {

namespace {
void turn(eng::Transform& t, float degrees) {
    // Multiplying on the right turns the object about its own vertical axis, not its parent's.
    t.localRotation = t.localRotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
}  // namespace

void PlayerController::onFrame() {
    float dt = engine().time().deltaTime();
    horizontalInput_ = fixedJoystick ? fixedJoystick->horizontal() : 0.0f;
    verticalInput_ = fixedJoystick ? fixedJoystick->vertical() : 0.0f;
    // Keys and a gamepad walk him too, while the joystick is on screen; after a shop area
    // stopped him they count again once let go, as the stick does once moved again.
    const eng::InputFrame& in = engine().input();
    float keyV = std::clamp(in.throttle - in.brake, -1.0f, 1.0f), keyH = in.steer;
    if (keyV == 0 && keyH == 0) keysStopped_ = false;
    bool keys = fixedJoystick && fixedJoystick->object().activeInHierarchy() && !keysStopped_;
    // Each axis falls back separately, so keys can steer while the stick pushes straight ahead.
    if (keys && verticalInput_ == 0) verticalInput_ = keyV;
    if (keys && horizontalInput_ == 0) horizontalInput_ = keyH;
    float v = verticalInput_;
    if (v > 0) {
        forwardSpeed_ = kForwardSpeed;
        // From rest the full blend takes a quarter second: a frame of 0.05 s adds 4 * 0.05 = 0.2.
        moveZ_ = std::min(1.0f, moveZ_ + kBlendRate * dt);
    } else if (v < 0) {
        forwardSpeed_ = kBackwardSpeed;
        moveZ_ = std::max(-1.0f, moveZ_ - kBlendRate * dt);
    } else if (moveZ_ > 0) {
        moveZ_ = std::max(0.0f, moveZ_ - kBlendRate * dt);
    } else if (moveZ_ < 0) {
        moveZ_ = std::min(0.0f, moveZ_ + kBlendRate * dt);
    }
    eng::Transform& t = transform();
    // Speed scales with the input: v = -0.5 gives 3.5 * -0.5 = -1.75 units per second, which is
    // backwards.
    t.localPosition += t.localRotation * glm::vec3(0, 0, 1) * (dt * forwardSpeed_ * v);
    if (!rotateByFinger) turn(t, dt * turnSpeed * horizontalInput_);
    if (animator) animator->setFloat("MoveZ", moveZ_);
}

void PlayerController::onTriggerEnter(eng::Collider& other) {
    const std::string& tag = other.object().tag;
    if (tag != "Bank" && tag != "PestShop" && tag != "VehicleShop") return;
    if (fixedJoystick) fixedJoystick->reset();
    keysStopped_ = true;
}

void FarmerMovement::PointerDown() {
    if (playerController) playerController->rotateByFinger = true;
}

void FarmerMovement::PointerUp() {
    if (playerController) playerController->rotateByFinger = false;
}

void FarmerMovement::Drag(float dx) {
    if (farmer) turn(farmer->transform(), dx * 8.0f * engine().time().deltaTime());
}

void Rotation::onFrame() {
    turn(transform(), 25.0f * engine().time().deltaTime());
}

}  // namespace fd
