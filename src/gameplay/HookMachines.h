#pragma once
// The tractor's hitch: a machine driven into it is attached and made ready to start.
#include <string>
#include <vector>

#include "platform/Binding.h"
#include "platform/SceneObject.h"

namespace fd {

class LevelTask;
class SoundManager;
class TractorController;

class HookMachines : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> tractorTransform, ploughTransform, seederTransform,
        waterTankerTransform;
    eng::Material ploughMat, seederMat, waterTankMat;
    std::vector<eng::Ref<eng::SceneObject>> objectsToDisable;
    eng::Ref<SoundManager> soundManager;
    eng::Ref<TractorController> tractorController;
    eng::Ref<LevelTask> levelTask;  // a hitched machine counts as in the field
    // Bound in scene data: the way on for each machine (the plough's arrows, the arrow to the
    // field), then, for any of them, the engine switch and the progress coming up.
    std::vector<eng::Binding> onPloughHitched, onSeederHitched, onWaterTankHitched, onHitched;
    // m/s: the tractor's top speed with a machine in tow, a pace at which a full-lock U-turn
    // fits between two passes over the field.
    float workingSpeed = 6.0f;

    void fields(eng::FieldVisitor& v) override;

  protected:
    void onTriggerEnter(eng::Collider& other) override;

  private:
    void attach(eng::SceneObject& machine, const eng::Ref<eng::SceneObject>& pose,
                const eng::Material& mat);
    void MachineAttached();
    const std::string plough = "Plough";
    const std::string seeder = "Seeder";
    const std::string waterTank = "WaterTank";
};

}  // namespace fd
