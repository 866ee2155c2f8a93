/*
 * Two widgets that take pointer events. Button keeps a held flag, set on down and cleared on up or
 * disable, and gets the click as a separate event. PointerEvents keeps no state and hands each
 * down, up and drag straight to its binding list.
 */
#pragma once
// A button: click bindings and a pressed look (its image tinted while held).
#include "platform/Component.h"
#include "platform/ui/PointerHandler.h"

namespace eng {

class Button : public Component, public PointerHandler {
  public:
    bool interactable = true;
    std::vector<Binding> onClick;
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

    bool pressed() const { return pressed_; }
    glm::vec4 tint() const;

    void pointerDown(const PointerInfo&) override { pressed_ = true; }
    void pointerUp(const PointerInfo&) override { pressed_ = false; }
    void pointerClick(const PointerInfo&) override;
    bool acceptsPointer() const override { return interactable; }

    void fields(FieldVisitor& v) override {
        v.field("interactable", interactable);
        v.field("onClick", onClick);
        v.field("pressedTint", pressedTint);
        v.field("disabledTint", disabledTint);
    }

  protected:
    // A button hidden while held may get no pointerUp, so without this it could still read as
    // pressed when shown again.
    void onDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

// Press, release and drag bindings on any widget (a touch area).
class PointerEvents : public Component, public PointerHandler {
  public:
    std::vector<Binding> onDown, onUp, onDrag;
    void pointerDown(const PointerInfo&) override { invokeBindings(onDown); }
    void pointerUp(const PointerInfo&) override { invokeBindings(onUp); }
    // The bindings receive just the sideways movement since the last event, in screen pixels; dy
    // is not passed on.
    void pointerDrag(const PointerInfo& p) override { invokeBindings(onDrag, Value(p.dx)); }
    void fields(FieldVisitor& v) override {
        v.field("onDown", onDown);
        v.field("onUp", onUp);
        v.field("onDrag", onDrag);
    }
};

}  // namespace eng
