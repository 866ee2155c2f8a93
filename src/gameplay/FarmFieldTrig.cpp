/*
 * Turns colliders crossing the field's edge into LevelTask flags and scene-bound events. An entry
 * by anything sets both field flags and hides the two markers, while only a machine's exit clears
 * fieldEntered. That exit also schedules ToField, which brings up the way-back marker if the
 * machine is still out. Without a levelTask neither crossing does anything.
 */
#include "gameplay/FarmFieldTrig.h"

#include "fieldwork/Harvest.h"
#include "gameplay/CamManagement.h"
#include "model/LevelTask.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "vehicles/TractorController.h"

namespace fd {

void FarmFieldTrig::fields(eng::FieldVisitor& v) {
    v.field("checkpoints", checkpoints);
    v.field("checkBack", checkBack);
    v.field("camManagement", camManagement);
    v.field("harvest", harvest);
    v.field("tractorController", tractorController);
    v.field("levelTask", levelTask);
    v.field("onFirstEntered", onFirstEntered);
    v.field("onWorkReentered", onWorkReentered);
    v.field("onMachineEntered", onMachineEntered);
    v.field("onMachineLeft", onMachineLeft);
}

void FarmFieldTrig::describe(eng::TypeBuilder<FarmFieldTrig>& b) {
    b.op("ToField", &FarmFieldTrig::ToField).later("ToField");
}

// The tractor is left out on purpose of the exit test: it may cross the edge while its machine is
// still inside.
bool FarmFieldTrig::isMachineTag(const std::string& tag) {
    return tag == "Plough" || tag == "Seeder" || tag == "WaterTank" || tag == "Harvester";
}

void FarmFieldTrig::onTriggerEnter(eng::Collider& other) {
    LevelTask* task = levelTask.get();
    if (!task) return;
    const std::string& tag = other.object().tag;
    // Set before the bindings run and not reset here, so the first arrival is announced once.
    if (!isFieldPanel) {
        isFieldPanel = true;
        eng::invokeBindings(onFirstEntered);
        if (tractorController) tractorController->TractorKinematics();
    }
    // fieldEntered follows the machine in and out; fieldReached is not cleared on exit.
    task->fieldEntered = true;
    task->fieldReached = true;
    // Only a machine with its task running starts again; a first visit before that does not.
    if (task->doTask && isMachineTag(tag)) eng::invokeBindings(onWorkReentered);
    if (tag == "Harvester" && harvest) harvest->StopInField();
    if (checkpoints) checkpoints->setActive(false);
    if (checkBack) checkBack->setActive(false);
    // The arrow that points to the field has done its work once the tractor or a machine is
    // in. Left up until the machine is, it stands between the tractor and what it pulls.
    if (isMachineTag(tag) || tag == "Tractor") eng::invokeBindings(onMachineEntered);
}

void FarmFieldTrig::onTriggerExit(eng::Collider& other) {
    if (!levelTask || !isMachineTag(other.object().tag)) return;
    levelTask->fieldEntered = false;
    // Time to turn round: a machine that leaves at 10 s and is back at 12 s has fieldEntered set
    // again at 13 s, so no marker appears.
    invoke("ToField", 3.0f);
    eng::invokeBindings(onMachineLeft);
}

// Conditions are read when the delay ends, not when the machine left.
void FarmFieldTrig::ToField() {
    bool followShown = camManagement && camManagement->followCameraShown();
    if (followShown && levelTask && !levelTask->fieldEntered && checkBack)
        checkBack->setActive(true);
}

}  // namespace fd
