#pragma once
// The kit's follow camera: trails its target from behind and above at followDistance,
// smoothing position and look. Moves after the tweens, before render. The distance is kept
// exactly on the ground; the angle round the target and the height ease in at
// positionDamping but never lag more than maxLagDegrees round it, and it always looks at the
// point lookHeight above the ground lookAhead metres in front of the target. In a turn it
// aims leadSeconds of turning ahead, which cancels the easing's lag: the view faces where
// the target is heading, not where it headed a moment ago.
#include "platform/Component.h"

namespace eng {

class FollowCamera : public Component {
  public:
    Ref<SceneObject> target;
    float followDistance = 7.0f;
    float height = 3.2f;
    float positionDamping = 4.0f;  // 1/s
    float lookHeight = 1.2f;
    float maxLagDegrees = 20.0f;
    float lookAhead = 0.0f;    // metres
    float leadSeconds = 0.0f;  // of the target's turning

    // Jumps to the resting pose behind the target (a new target, a scene start).
    void snap();
    void follow(float dt);

    void fields(FieldVisitor& v) override;

  protected:
    void onFirstFrame() override { snap(); }
    void onEnable() override;
    void onDisable() override;

  private:
    void place(const glm::vec3& targetPos, float yaw, float y);
    Ref<SceneObject> followed_;  // the target of the last snap
    float lastHeading_ = 0;      // the target's, last frame
    float turnRate_ = 0;         // the target's, eased; radians per second
};

}  // namespace eng
