#pragma once
// A UI root. Its children are laid out in a space of referenceWidth x referenceHeight units
// scaled to the screen (matching width and height half and half).
#include "platform/Component.h"

namespace eng {

class Canvas : public Component {
  public:
    int sortOrder = 0;
    float referenceWidth = 1280, referenceHeight = 720;
    float match = 0.5f;  // 0 matches width, 1 height
    // A full-screen card over the game: while it is shown, the game below gets no keys and
    // no driving input (its own buttons still take them).
    bool modal = false;

    float scaleFor(int screenW, int screenH) const;
    void fields(FieldVisitor& v) override {
        v.field("sortOrder", sortOrder);
        v.field("referenceWidth", referenceWidth);
        v.field("referenceHeight", referenceHeight);
        v.field("match", match);
        v.field("modal", modal);
    }
};

}  // namespace eng
