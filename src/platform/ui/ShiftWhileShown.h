#pragma once
// Moves its widget by `shift` while `other` is shown and puts it back when `other` goes, so
// a button stands beside a companion that comes and goes, and alone in the middle otherwise.
#include "platform/SceneObject.h"

namespace eng {

class ShiftWhileShown : public Component {
  public:
    Ref<SceneObject> other;
    glm::vec2 shift{0.0f};

    void fields(FieldVisitor& v) override {
        v.field("other", other);
        v.field("shift", shift);
    }

  protected:
    void onCreate() override;
    void onFrame() override;

  private:
    glm::vec2 home_{0.0f};
};

}  // namespace eng
