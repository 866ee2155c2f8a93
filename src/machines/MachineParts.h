#pragma once
// Parts of a machine that turn while it works: plough discs and seeder rollers roll with
// the ground speed of the vehicle the machine is hitched to, fans turn at a steady rate.
// Each part turns about its own x axis from the pose it had on the first frame.
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "machines/WorkSignal.h"

namespace fd {

class MachineParts : public eng::Component {
  public:
    WorkSignal working;
    std::vector<eng::Ref<eng::SceneObject>> parts;
    float radius = 0.3f;    // m: the parts roll a turn per 2 pi of this covered
    float turnRate = 0.0f;  // degrees a second on top, whenever working

    // Degrees the parts have turned, within one turn.
    float angle() const { return angle_; }

    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    std::vector<glm::quat> rest_;
    float angle_ = 0.0f;
};

}  // namespace fd
