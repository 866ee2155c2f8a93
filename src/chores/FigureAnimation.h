#pragma once
// Simple procedural animation of a figure built from parts (body, arms, legs): the pose
// follows the bool parameters of its animator ("Idle", "Walk", "WalkWithEgg", "PickUp",
// "Milking", "Dance"). A disabled animator freezes the figure in its pose. With a travel
// speed the object also walks forward while its animator is enabled (a carrier of figures).
#include "platform/SceneObject.h"

namespace eng {
class Animator;
}

namespace fd {

class FigureAnimation : public eng::Component {
  public:
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::SceneObject> body, armL, armR, legL, legR;
    float travelSpeed = 0;  // m/s along its forward while the animator is enabled

    // The pose at `t` seconds of animation for the current parameters (tests read it).
    void pose(float t);
    float clock() const { return clock_; }

    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    struct Rest {
        glm::vec3 position{0}, euler{0};
    };
    void place(eng::SceneObject* part, const Rest& rest, const glm::vec3& euler,
               const glm::vec3& offset = glm::vec3(0));
    Rest body_, armL_, armR_, legL_, legR_;
    float clock_ = 0;
};

}  // namespace fd
