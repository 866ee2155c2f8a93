#pragma once
// A camera behaviour that trails its target: it stays `distance` behind and `height` above
// the target, easing towards that spot and its height with damping, and looks at the target.
#include "platform/Component.h"

namespace eng {

class SmoothFollow : public Component {
  public:
    Ref<SceneObject> target;
    float distance = 6.0f;
    float height = 3.5f;
    float damping = 2.0f;        // 1/s, along the ground
    float heightDamping = 2.0f;  // 1/s
    float lookHeight = 1.0f;     // looks at this point above the target's origin

    void follow(float dt);
    void fields(FieldVisitor& v) override;

  protected:
    void onFrame() override;
};

}  // namespace eng
