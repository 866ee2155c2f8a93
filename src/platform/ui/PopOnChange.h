#pragma once
// Makes its object's label jump a little each time its text changes (a counter ticking),
// then settle back to its own size.
#include <string>

#include "platform/Component.h"

namespace eng {

class PopOnChange : public Component {
  public:
    float scale = 1.3f;      // size at the top of the jump
    float duration = 0.25f;  // seconds of unscaled time back to rest

    void fields(FieldVisitor& v) override {
        v.field("scale", scale);
        v.field("duration", duration);
    }
    bool popping() const { return elapsed_ < duration; }

  protected:
    void onEnable() override;
    void onFrame() override;
    void onDisable() override;

  private:
    std::string last_;
    float restSize_ = 0;
    float elapsed_ = 1e9f;
};

}  // namespace eng
