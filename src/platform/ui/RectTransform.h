#pragma once
// Placement of a widget inside its parent's rectangle, in canvas units with y up:
// anchors (0..1 of the parent), pivot (0..1 of itself), the pivot's offset from the anchor
// point and the size beyond the anchors' span. The object's local scale scales the rect
// about the pivot, and its z rotation turns what is drawn.
#include "platform/Component.h"

namespace eng {

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;  // min corner, canvas units, y up
};

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The rect inside a parent rect, before scale.
    UiRect layout(const UiRect& parent) const;
    void fields(FieldVisitor& v) override {
        v.field("anchorMin", anchorMin);
        v.field("anchorMax", anchorMax);
        v.field("pivot", pivot);
        v.field("anchoredPosition", anchoredPosition);
        v.field("sizeDelta", sizeDelta);
    }
};

}  // namespace eng
