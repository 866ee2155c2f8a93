#include "gameplay/FarmFieldTrig.h"

#include "fieldwork/Harvest.h"
#include "gameplay/CamManagement.h"
#include "gameplay/GameController.h"
#include "gameplay/TractorController.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"

namespace fd {

void FarmFieldTrig::fields(eng::FieldVisitor& v) {
    v.field("checkpoints", checkpoints);
    v.field("checkBack", checkBack);
    v.field("camManagement", camManagement);
    v.field("harvest", harvest);
    v.field("tractorController", tractorController);
}

void FarmFieldTrig::describe(eng::TypeBuilder<FarmFieldTrig>& b) {
    b.op("ToField", &FarmFieldTrig::ToField).later("ToField");
}

bool FarmFieldTrig::isMachineTag(const std::string& tag) {
    return tag == "Plough" || tag == "Seeder" || tag == "WaterTank" || tag == "Harvester";
}

void FarmFieldTrig::onTriggerEnter(eng::Collider& other) {
    auto* gc = GameController::instance.get();
    LevelTask* task = gc ? gc->levelTask.get() : nullptr;
    if (!task) return;
    const std::string& tag = other.object().tag;
    if (!isFieldPanel) {
        isFieldPanel = true;
        gc->FieldPanel();
        if (tractorController) tractorController->TractorKinematics();
    }
    task->fieldEntered = true;
    if (task->doTask && isMachineTag(tag)) gc->MachineStart();
    if (tag == "Harvester" && harvest) harvest->StopInField();
    if (checkpoints) checkpoints->setActive(false);
    if (checkBack) checkBack->setActive(false);
    // The arrow that points to the field has done its work once a machine is in.
    if (isMachineTag(tag)) gc->HideFieldDirection();
}

void FarmFieldTrig::onTriggerExit(eng::Collider& other) {
    auto* gc = GameController::instance.get();
    if (!gc || !gc->levelTask || !isMachineTag(other.object().tag)) return;
    gc->levelTask->fieldEntered = false;
    invoke("ToField", 3.0f);
    gc->MachineStop();
}

void FarmFieldTrig::ToField() {
    auto* gc = GameController::instance.get();
    bool followShown = camManagement && camManagement->followCameraShown();
    if (followShown && gc && gc->levelTask && !gc->levelTask->fieldEntered && checkBack)
        checkBack->setActive(true);
}

}  // namespace fd
