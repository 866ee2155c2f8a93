#pragma once
// Lets the hold key (Space or Enter, a gamepad's A) work a touch widget on the same object:
// holding the key presses the widget where a finger would, and letting go releases it. A
// scrub widget is also rubbed from side to side while the key is held, at `scrubSpeed`
// canvas units a second. The key reaches the widget through the ordinary pointer path, so a
// hidden or covered widget gets nothing.
#include "platform/Component.h"

namespace eng {

class HoldKey : public Component {
  public:
    static constexpr int kPointerId = 90;  // clear of the mouse (0) and the fingers (1, 2...)

    bool scrub = false;
    float scrubSpeed = 600.0f;

    bool holding() const { return holding_; }
    void fields(FieldVisitor& v) override {
        v.field("scrub", scrub);
        v.field("scrubSpeed", scrubSpeed);
    }

  protected:
    void onFrame() override;
    void onDisable() override;

  private:
    void release();
    bool holding_ = false;
    float x_ = 0, y_ = 0, direction_ = 1;
};

}  // namespace eng
