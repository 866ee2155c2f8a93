#pragma once
// On-screen driving controls. Each adds its share to the vehicle kit's touch inputs while it
// is held and takes exactly that share back when it is released, hidden or destroyed, so a
// control that disappears under a finger never leaves the vehicle steering or driving.
// They need a RectTransform and an Image (the hit area) under a canvas.
#include "platform/Component.h"
#include "platform/ui/PointerHandler.h"

namespace eng {

class VehicleSystem;

// A control that acts while at least one finger holds it, and lets go when the last finger
// lifts or the control is hidden.
class HeldControl : public Component, public PointerHandler {
  public:
    bool pressed() const { return presses_ > 0; }
    void pointerDown(const PointerInfo&) override;
    void pointerUp(const PointerInfo&) override;

  protected:
    void onDisable() override { release(); }
    // Adds this control's input to the kit, and takes exactly that back out.
    virtual void engage(VehicleSystem& kit) = 0;
    virtual void disengage(VehicleSystem& kit) = 0;

  private:
    void release();
    int presses_ = 0;  // fingers on it
};

// Steers while held: direction -1 left, +1 right.
class SteerButton : public HeldControl {
  public:
    float direction = 1.0f;
    void fields(FieldVisitor& v) override;

  protected:
    void engage(VehicleSystem& kit) override;
    void disengage(VehicleSystem& kit) override;

  private:
    float applied_ = 0;
};

// Throttle, brake or reverse at full strength while held.
class Pedal : public HeldControl {
  public:
    enum class Kind { Throttle = 0, Brake = 1, Reverse = 2 };
    Kind kind = Kind::Throttle;
    void fields(FieldVisitor& v) override;

  protected:
    void engage(VehicleSystem& kit) override;
    void disengage(VehicleSystem& kit) override;

  private:
    float appliedThrottle_ = 0, appliedBrake_ = 0;
};

// A wheel turned by dragging round its centre, up to maxAngle either way; it turns its
// object's z rotation (positive is counter-clockwise on screen) and sets the kit's wheel
// input to -angle / maxAngle, so turning it clockwise steers right. Released, it springs back.
class SteeringWheel : public Component, public PointerHandler {
  public:
    float maxAngle = 180.0f;     // degrees
    float returnSpeed = 360.0f;  // degrees per second back to the centre once released

    float angle() const { return angle_; }
    bool held() const { return pointer_ >= 0; }
    void pointerDown(const PointerInfo& p) override;
    void pointerDrag(const PointerInfo& p) override;
    void pointerUp(const PointerInfo& p) override;
    void fields(FieldVisitor& v) override;

  protected:
    void onFrame() override;
    void onDisable() override;

  private:
    bool pointerAngle(const PointerInfo& p, float& degrees) const;
    void setAngle(float degrees);
    int pointer_ = -1;  // the finger turning it, -1 when none
    float angle_ = 0;
    float lastPointer_ = 0;
};

}  // namespace eng
