#pragma once
// A camera renders while its component is enabled and its object active; cameras draw in
// order of depth. An audio listener is the ear that goes with a camera.
#include "platform/Component.h"

namespace eng {

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f, farClip = 1500.0f;
    int depth = 0;
    glm::vec4 clearColor{0.55f, 0.75f, 0.95f, 1.0f};  // alpha 0 draws over lower cameras
    glm::vec4 viewport{0, 0, 1, 1};                   // normalised x, y, w, h from the bottom left
    void fields(FieldVisitor& v) override;
};

class AudioListener : public Component {};

}  // namespace eng
