#pragma once
// Recovery for a vehicle that is stuck: when the driven vehicle (the follow camera's target)
// has been driven for stuckSeconds without getting progressDistance from where it was, the
// reset control is shown. ResetVehicle puts it on the way to where it is going (the guidance
// marker's target, or the last one it had): on the nearest route marker, or its start, that is
// no farther from there than the vehicle already was, facing along the route; with none, where
// it stands, turned towards its goal. Route markers are the children, in order, of the routes
// that are shown. Without any goal known it goes back to where it was first driven.
#include <vector>

#include "platform/SceneObject.h"

namespace eng {
class FollowCamera;
}

namespace fd {

class GuidanceMarker;

class VehicleReset : public eng::Component {
  public:
    eng::Ref<eng::FollowCamera> followCamera;
    eng::Ref<eng::SceneObject> resetButton;
    std::vector<eng::Ref<eng::SceneObject>> routes;
    eng::Ref<GuidanceMarker> guidance;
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
    // The marker nearest to `at`, of those no farther from `goal` than `at` is (any, without a
    // goal), and the way the route runs there; false with no such marker.
    bool nearestMarker(const glm::vec3& at, const glm::vec3* goal, glm::vec3& position,
                       glm::vec3& along) const;
    const Pose* startOf(const eng::SceneObject& v) const;
    void watch(eng::SceneObject& v);
    void showButton(bool on);

    eng::Ref<eng::SceneObject> watched_;
    eng::Ref<eng::SceneObject> goal_;  // the last target the guidance showed
    glm::vec3 anchor_{0.0f};
    float stuckFor_ = 0;
    std::vector<std::pair<eng::Ref<eng::SceneObject>, Pose>> starts_;
};

}  // namespace fd
