#pragma once
// Recovery for a vehicle that is stuck: when the driven vehicle (the follow camera's target)
// has been driven for stuckSeconds without getting progressDistance from where it was, the
// reset control is shown; ResetVehicle puts it on the nearest route marker, facing along the
// route. Route markers are the children, in order, of the routes that are shown; with none
// shown it goes back to where it stood when it was first driven.
#include <vector>

#include "platform/SceneObject.h"

namespace eng {
class FollowCamera;
}

namespace fd {

class VehicleReset : public eng::Component {
  public:
    eng::Ref<eng::FollowCamera> followCamera;
    eng::Ref<eng::SceneObject> resetButton;
    std::vector<eng::Ref<eng::SceneObject>> routes;
    float stuckSeconds = 3.0f;
    float progressDistance = 1.5f;  // metres

    // Bound to the reset control.
    void ResetVehicle();
    static void describe(eng::TypeBuilder<VehicleReset>& t);
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    eng::SceneObject* vehicle() const;
    // The marker nearest to `at` and the way the route runs there; false with no marker.
    bool nearestMarker(const glm::vec3& at, glm::vec3& position, glm::vec3& along) const;
    void watch(eng::SceneObject& v);
    void showButton(bool on);

    eng::Ref<eng::SceneObject> watched_;
    glm::vec3 anchor_{0.0f};
    float stuckFor_ = 0;
    std::vector<std::pair<eng::Ref<eng::SceneObject>, Pose>> starts_;
};

}  // namespace fd
