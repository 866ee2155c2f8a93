#pragma once
// The hitched plough going down into the soil and back up. Its furrows start a second after
// it is lowered, once the shares are in, and stop the moment it is lifted.
#include <glm/glm.hpp>

#include "platform/SceneObject.h"

namespace fd {

class PloughTrail;

class PloughLift : public eng::Component {
  public:
    eng::Ref<PloughTrail> trail;
    // Poses under the tractor's hitch: local position and Euler angles in degrees.
    glm::vec3 loweredPosition{-0.03f, -1.15f, -2.49f}, loweredRotation{11.236f, 0.0f, 0.0f};
    glm::vec3 raisedPosition{-0.03f, -0.63f, -2.83f}, raisedRotation{62.0f, 0.0f, 0.0f};
    float seconds = 1.0f;  // each way

    void DrawPlough();
    void WithdrawPlough();
    void StartPloughing();
    void StopPloughing();

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<PloughLift>& b);
};

}  // namespace fd
