#pragma once
// Scales the opacity of its widget and everything under it, as one group (a HUD widget that
// steps back while something in the world shows through it). It changes only the drawing:
// the widget still takes the pointer and keeps its place.
#include "platform/Component.h"

namespace eng {

class GroupAlpha : public Component {
  public:
    float alpha = 1.0f;  // 0 to 1, times the alpha of any group above

    void fields(FieldVisitor& v) override { v.field("alpha", alpha); }
};

}  // namespace eng
