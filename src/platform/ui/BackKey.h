#pragma once
// Lets the back key (Esc, a gamepad's B or Back, the phone's back key) press the button on
// the same object. Of the shown BackKey buttons that a finger could reach (not covered), the
// one with the highest priority is clicked, the topmost on a tie; one click per press.
#include "platform/Component.h"

namespace eng {

class BackKey : public Component {
  public:
    int priority = 0;
    void fields(FieldVisitor& v) override { v.field("priority", priority); }
};

}  // namespace eng
