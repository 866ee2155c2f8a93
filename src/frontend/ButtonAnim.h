#pragma once
// Slides a widget in from off-screen to its designed place: each time it is shown (when
// actWhenEnabled) or when AnimateObject is called. The slide runs on real time, so it also
// plays while the game is paused.
#include "platform/Component.h"

namespace eng {
class RectTransform;
}

namespace fd {

class ButtonAnim : public eng::Component {
  public:
    enum class SlideFrom { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    static constexpr float kSpeed = 4000.0f;  // canvas units per second

    SlideFrom slideFrom = SlideFrom::Left;
    bool actWhenEnabled = true;
    bool actNow = false;

    void AnimateObject() { actNow = true; }
    glm::vec2 originalPosition() const { return originalPosition_; }
    // Where a slide from `from` starts, for a widget designed at `designed`.
    static glm::vec2 startPosition(SlideFrom from, glm::vec2 designed);

    void fields(eng::FieldVisitor& v) override {
        v.field("slideFrom", slideFrom);
        v.field("actWhenEnabled", actWhenEnabled);
    }
    static void describe(eng::TypeBuilder<ButtonAnim>& b) {
        b.op("AnimateObject", &ButtonAnim::AnimateObject);
    }

  protected:
    void onCreate() override;
    void onEnable() override {
        if (actWhenEnabled) actNow = true;
    }
    void onFrame() override;

  private:
    eng::Ref<eng::RectTransform> getRect_;
    glm::vec2 originalPosition_{0.0f};
};

}  // namespace fd
