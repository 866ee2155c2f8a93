#pragma once
// How the follow camera sits behind a vehicle that needs its own view: a tall machine hides
// the way ahead, and the cue over its cab, from the camera that suits a tractor.
#include "platform/SceneObject.h"

namespace fd {

class DriverView : public eng::Component {
  public:
    float followDistance = 9.0f;  // metres behind
    float height = 4.5f;          // metres up
    float lookHeight = 0.6f;      // metres over the vehicle the camera looks at
    float lookAhead = 0.0f;       // metres in front of the vehicle the camera looks at

    void fields(eng::FieldVisitor& v) override;
};

}  // namespace fd
