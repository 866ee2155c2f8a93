#pragma once
// The trigger volume over a field: shows the objective the first time anything enters,
// and starts and stops the hitched machine as it crosses the field's edge.
#include <vector>

#include "platform/Binding.h"
#include "platform/SceneObject.h"

namespace fd {

class CamManagement;
class LevelTask;
class Harvest;
class TractorController;

class FarmFieldTrig : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> checkpoints, checkBack;
    eng::Ref<CamManagement> camManagement;
    eng::Ref<Harvest> harvest;
    eng::Ref<TractorController> tractorController;
    eng::Ref<LevelTask> levelTask;
    // Bound in scene data: the first arrival (the objective), a working machine coming back
    // in (it starts again), a machine in (the arrow to the field has done its work) and a
    // machine leaving (it stops).
    std::vector<eng::Binding> onFirstEntered, onWorkReentered, onMachineEntered, onMachineLeft;

    bool fieldPanelShown() const { return isFieldPanel; }
    static bool isMachineTag(const std::string& tag);

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<FarmFieldTrig>& b);

  protected:
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

  private:
    void ToField();
    bool isFieldPanel = false;
};

}  // namespace fd
