#pragma once
// A drawn wheel of a kit vehicle: its object rolls about its own x axis by the distance the
// vehicle covers and, when it steers, turns about its own y with the steering.
// The wheel's shapes sit on the object with its axle along x, so the rotation is the
// object's own. A wheel of a towed machine rolls with whatever vehicle it is hitched to.
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"

namespace eng {

class VehicleController;

class WheelVisual : public Component {
  public:
    Ref<VehicleController> vehicle;  // empty: the nearest one up the parent chain
    float radius = 0.0f;             // m; 0 takes half the wheel's height in the world
    // The share of the front wheels' angle it turns by: 1 a front wheel, 0 a fixed one, -1 the
    // rear wheel of a harvester, which steers from behind.
    float steer = 0.0f;

    // Radians rolled forward since the first frame (backing up takes them off).
    double rolled() const { return rolled_; }
    // The vehicle it follows this frame, or null when it stands loose.
    VehicleController* follows() const;

    void fields(FieldVisitor& v) override;

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    glm::quat rest_{1, 0, 0, 0};
    double rolled_ = 0.0;
};

}  // namespace eng
