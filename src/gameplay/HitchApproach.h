#pragma once
// A machine's way in for a driver who does not back up to it. The hitch rides behind the
// tractor, and at road speed the tractor turns a circle about 20 m across: a machine close
// beside it lies inside that circle and is circled for ever by one who steers at it. So
// once the machine is near and off the nose, the guidance leads to `spot` (a place behind
// the machine, on its axis) first; from there the machine lies straight ahead, and driving
// on over it meets the hitch. The spot's ArrivalArea, a strip across the way in wider
// than that circle, cannot be circled without crossing it.
#include "platform/SceneObject.h"

namespace fd {

class HitchApproach : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> spot;
    float nearDistance = 12.0f;  // metres: closer than this, a machine off the nose is out of reach
    float aheadAngle = 30.0f;    // degrees off the nose that still count as heading at it
    float arriveDistance = 6.0f;  // metres from a spot without an ArrivalArea that count as there
    // Metres to the vehicle's side and behind its centre within which the hitch still meets
    // the machine as the vehicle drives on: a machine passing there is not yet missed.
    glm::vec2 reach{4.0f, 5.0f};

    // Where to lead `vehicle` now: this machine, or its spot while the vehicle goes round.
    eng::SceneObject& leadTo(const eng::SceneObject& vehicle);
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onEnable() override { round_ = false; }

  private:
    bool round_ = false;
};

}  // namespace fd
