#pragma once
// A scroll view: dragging moves the content rect; a clamped or elastic view keeps it inside
// the viewport (the view's own rect).
#include "platform/Component.h"
#include "platform/ui/PointerHandler.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
  public:
    enum class Movement { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    Ref<RectTransform> content;
    bool horizontal = true, vertical = false;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    glm::vec2 velocity{0.0f};
    bool dragging() const { return dragging_; }
    // Content offset limits on each axis, in canvas units.
    void contentBounds(glm::vec2& min, glm::vec2& max) const;
    // Scroll position along each axis: 0 at the content's left (bottom) edge, 1 at its right
    // (top) edge. Setting it does not clamp; the movement rule brings the content back. An
    // axis whose content is no larger than the view reads 0 and ignores what is set.
    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 n);

    void pointerDown(const PointerInfo&) override;
    void pointerDrag(const PointerInfo& p) override;
    void pointerUp(const PointerInfo&) override { dragging_ = false; }

    void fields(FieldVisitor& v) override;

  protected:
    void onFrame() override;

  private:
    bool dragging_ = false;
};

}  // namespace eng
