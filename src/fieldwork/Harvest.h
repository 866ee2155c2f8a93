#pragma once
// The harvester: counts the crop patches its cutter takes, and stops once at the field's
// edge on the first entry.
#include <vector>

#include "fieldwork/FieldCounter.h"

namespace eng {
class RigidBody;
class TweenAnimation;
class VehicleController;
}  // namespace eng

namespace fd {

class Harvest : public FieldCounter {
  public:
    static constexpr float kTotal = 20;
    eng::Ref<eng::SceneObject> vehicle;
    eng::Ref<eng::VehicleController> vehicleController;
    eng::Ref<eng::RigidBody> rb;
    eng::Ref<eng::TweenAnimation> cutterAnimation;
    std::vector<eng::Ref<eng::SceneObject>> objectsToDisable;
    std::vector<eng::Binding> onStoppedInField;  // the engine switch and progress come up
    // m/s; from the field's edge on it cuts no faster (0: no limit), so a full-lock turn
    // at the end of a row stays near the field.
    float workingSpeed = 0;

    Harvest() : FieldCounter(Kind::Pickup, "Crop", kTotal) {}
    float collection() const { return count(); }
    void IsHarvesterControllable(bool state, float drag);
    void StopInField();

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<Harvest>& b);

  protected:
    void onFirstFrame() override;
    void finish() override;

  private:
    eng::Sequence Stop();
    bool isField = false;
    bool finished_ = false;  // the harvest is done: the harvester stays parked
};

}  // namespace fd
