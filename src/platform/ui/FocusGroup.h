#pragma once
// Marks a panel whose buttons the keys can reach: the arrow keys and Tab move a focus among
// the panel's shown buttons that a finger could press, and Enter or Space presses the one in
// focus. Of several panels on screen the topmost one with such a button has the keys. The
// focus starts on the panel's confirm-key button (its default), else its first button, and
// is drawn as a white ring round the button once the keyboard is in use.
#include "platform/Component.h"

namespace eng {

class FocusGroup : public Component {
  public:
    void fields(FieldVisitor&) override {}
};

}  // namespace eng
