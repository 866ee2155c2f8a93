#pragma once
// Fades its object's image from one alpha to another each time the object is shown
// (a full-screen fade restarts by hiding and showing it).
#include "platform/Component.h"

namespace eng {

class FadeOnShow : public Component {
  public:
    float from = 1.0f, to = 0.0f;
    float duration = 1.0f;  // seconds of scaled time
    bool hideWhenDone = false;

    float progress() const { return duration > 0 ? elapsed_ / duration : 1.0f; }
    void fields(FieldVisitor& v) override {
        v.field("from", from);
        v.field("to", to);
        v.field("duration", duration);
        v.field("hideWhenDone", hideWhenDone);
    }

  protected:
    void onEnable() override;
    void onFrame() override;

  private:
    void apply();
    float elapsed_ = 0;
};

}  // namespace eng
