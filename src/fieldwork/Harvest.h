#pragma once
// The harvester: counts the crop patches its cutter takes, and stops once at the field's
// edge on the first entry.
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace eng {
class RigidBody;
class TweenAnimation;
class VehicleController;
}  // namespace eng

namespace fd {

class CamManagement;

class Harvest : public eng::Component {
  public:
    static constexpr float kTotal = 20;
    eng::Ref<eng::SceneObject> vehicle;
    eng::Ref<eng::VehicleController> vehicleController;
    eng::Ref<eng::RigidBody> rb;
    eng::Ref<eng::TweenAnimation> cutterAnimation;
    float collection = 0;
    std::vector<eng::Ref<eng::SceneObject>> objectsToDisable;
    eng::Ref<CamManagement> camManagement;

    void IsHarvesterControllable(bool state, float drag);
    void StopInField();

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<Harvest>& b);

  protected:
    void onFirstFrame() override;
    void onTriggerEnter(eng::Collider& other) override;

  private:
    void UpperCam();
    eng::Sequence Stop();
    std::string sb;
    bool isField = false;
};

}  // namespace fd
