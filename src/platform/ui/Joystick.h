#pragma once
// The on-screen joystick: a base that takes presses and drags, and a handle that follows the
// finger within the base's radius. Horizontal and vertical read -1..1 (right and up positive).
#include "platform/SceneObject.h"
#include "platform/ui/PointerHandler.h"

namespace eng {

class RectTransform;

class Joystick : public Component, public PointerHandler {
  public:
    Ref<RectTransform> handle;
    float radius = 90.0f;    // canvas units the handle may travel
    float deadZone = 0.08f;  // share of the radius that reads as 0

    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    bool held() const { return held_; }
    // Centres the handle and zeroes the input (also when the object is hidden).
    void reset();

    void pointerDown(const PointerInfo& p) override { follow(p); }
    void pointerDrag(const PointerInfo& p) override { follow(p); }
    void pointerUp(const PointerInfo&) override { reset(); }

    void fields(FieldVisitor& v) override;
    static void describe(TypeBuilder<Joystick>& b) { b.op("Reset", &Joystick::reset); }

  protected:
    void onDisable() override { reset(); }

  private:
    void follow(const PointerInfo& p);
    glm::vec2 value_{0.0f};
    bool held_ = false;
};

}  // namespace eng
