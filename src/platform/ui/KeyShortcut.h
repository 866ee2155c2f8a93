#pragma once
// Lets a key press the button on the same object: back (Esc, a gamepad's B or Back, the
// phone's back key) or confirm (Enter, Space, a gamepad's A). Of the shown buttons with a
// shortcut for that key that a finger could reach (not covered), the one with the highest
// priority is clicked, the topmost on a tie; one click per press.
#include "platform/Component.h"

namespace eng {

class KeyShortcut : public Component {
  public:
    enum class Key { Back = 0, Confirm = 1 };
    Key key = Key::Back;
    int priority = 0;
    void fields(FieldVisitor& v) override {
        v.field("key", key);
        v.field("priority", priority);
    }
};

}  // namespace eng
