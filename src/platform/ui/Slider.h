#pragma once
// A horizontal slider. Setting the value notifies the bindings when it changes; the fill
// rect's right anchor follows the normalised value.
#include "platform/Component.h"
#include "platform/ui/PointerHandler.h"

namespace eng {

class RectTransform;

class Slider : public Component, public PointerHandler {
  public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<Binding> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    float normalizedValue() const;

    void pointerDown(const PointerInfo& p) override { dragTo(p); }
    void pointerDrag(const PointerInfo& p) override { dragTo(p); }
    bool acceptsPointer() const override { return interactable; }

    void fields(FieldVisitor& v) override;

  protected:
    void onCreate() override { updateVisuals(); }

  private:
    void dragTo(const PointerInfo& p);
    void updateVisuals();
    float value_ = 0;
};

}  // namespace eng
