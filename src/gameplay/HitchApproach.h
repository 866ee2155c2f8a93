#pragma once
// A machine's way in for a driver who does not back up to it. The hitch rides behind the
// tractor, which turns a circle about 10 m across even at the slow speed near a machine: a
// machine close beside it lies inside that circle and is circled for ever by one who steers
// at it. So once the machine is near and off the nose, the guidance leads to `spot` (a place
// behind the machine, on its axis) first; from there the machine lies straight ahead, and
// driving on over it meets the hitch. The spot's ArrivalArea, a strip across the way in
// wider than that circle, cannot be circled without crossing it.
//
// Each leg keeps its target till it ends: the way round till the spot is reached, the way
// in from there till the machine is hitched. A target picked afresh each frame jumps as the
// tractor swings about, and a player chasing it circles for ever. Only a tractor that has
// plainly gone away (beyond `leaveDistance`) starts over.
//
// Close by, an unhitched machine holds the tractor to `slowSpeed`: at road speed it runs
// many metres between two looks and turns too wide to meet what it steers at.
#include "platform/SceneObject.h"

namespace eng {
class VehicleController;
}

namespace fd {

class HitchApproach : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> spot;
    // What shows the way in on the ground (a pad on the spot, an arrow on to the machine).
    // It stays where it is, beside the machine rather than part of it (the machine's
    // picture, which the distance tag keeps off, is the machine alone), and goes once the
    // machine is hitched or put away.
    eng::Ref<eng::SceneObject> wayIn;
    float nearDistance = 8.0f;  // metres: closer than this, a machine off the nose is out of reach
    float aheadAngle = 30.0f;   // degrees off the nose that still count as heading at it
    float arriveDistance = 6.0f;  // metres from a spot without an ArrivalArea that count as there
    float leaveDistance = 40.0f;  // metres from the machine: further off, the way in starts over
    // Metres to the vehicle's side and behind its centre within which the hitch still meets
    // the machine as the vehicle drives on: a machine passing there is not yet missed.
    glm::vec2 reach{5.0f, 5.0f};
    float slowDistance = 20.0f;  // metres from the machine within which the tractor slows
    float slowSpeed = 5.0f;      // m/s there; 0 leaves it at road speed

    enum class Leg { Direct, Round, Onto };

    // Where to lead `vehicle` now: this machine, or its spot while the vehicle goes round.
    // Slows the vehicle while it is close.
    eng::SceneObject& leadTo(const eng::SceneObject& vehicle);
    Leg leg() const { return leg_; }
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onEnable() override;
    void onFrame() override;
    void onDisable() override;

  private:
    void slow(const eng::SceneObject& vehicle, bool close);
    void release();

    Leg leg_ = Leg::Direct;
    eng::Ref<eng::VehicleController> slowed_;  // the vehicle this holds back, while it does
};

}  // namespace fd
