/*
 * Hitches a field machine to the tractor when the machine's collider enters this trigger. The
 * machine's tag picks the pose, the material and the bindings to run; attach parents and places
 * it, then MachineAttached does what the three kinds share: a short freeze, the working speed
 * limit, the common bindings and the level task's flag. References are tested before use, so a
 * scene may leave some unset.
 */
#include "gameplay/HookMachines.h"

#include "model/LevelTask.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "settings/SoundManager.h"
#include "vehicles/TractorController.h"

namespace fd {

void HookMachines::fields(eng::FieldVisitor& v) {
    v.field("tractorTransform", tractorTransform);
    v.field("ploughTransform", ploughTransform);
    v.field("seederTransform", seederTransform);
    v.field("waterTankerTransform", waterTankerTransform);
    v.field("ploughMat", ploughMat);
    v.field("seederhMat", seederMat);
    v.field("waterTankMat", waterTankMat);
    v.field("objectsToDisable", objectsToDisable);
    v.field("soundManager", soundManager);
    v.field("tractorController", tractorController);
    v.field("levelTask", levelTask);
    v.field("onPloughHitched", onPloughHitched);
    v.field("onSeederHitched", onSeederHitched);
    v.field("onWaterTankHitched", onWaterTankHitched);
    v.field("onHitched", onHitched);
    v.field("workingSpeed", workingSpeed);
}

// The pose is set after the parenting, so the machine ends where the pose object stands, whatever
// the new parent did to its transform. Without a pose only the parent and the material change.
void HookMachines::attach(eng::SceneObject& machine, const eng::Ref<eng::SceneObject>& pose,
                          const eng::Material& mat) {
    if (tractorTransform) machine.transform().setParent(&tractorTransform->transform(), true);
    if (pose) {
        machine.transform().setPosition(pose->transform().position());
        machine.transform().setRotation(pose->transform().rotation());
    }
    if (auto* r = machine.getComponent<eng::Renderer>()) r->setMaterial(mat);
}

void HookMachines::onTriggerEnter(eng::Collider& other) {
    eng::SceneObject& machine = other.object();
    if (machine.tag == plough) {
        attach(machine, ploughTransform, ploughMat);
        eng::invokeBindings(onPloughHitched);
    } else if (machine.tag == seeder) {
        attach(machine, seederTransform, seederMat);
        eng::invokeBindings(onSeederHitched);
        // The plough's branch sets no follow distance, so the one in force stays.
        if (tractorController) tractorController->setFollowDistance(8.0f);
    } else if (machine.tag == waterTank) {
        attach(machine, waterTankerTransform, waterTankMat);
        eng::invokeBindings(onWaterTankHitched);
        if (tractorController) tractorController->setFollowDistance(9.8f);
    } else {
        // Anything else that enters leaves here, before the click sound and the freeze.
        return;
    }
    if (soundManager) soundManager->ButtonClickSound();
    MachineAttached();
}

void HookMachines::MachineAttached() {
    if (tractorController) {
        tractorController->TractorKinematics();
        tractorController->setSpeedLimit(workingSpeed);
    }
    eng::invokeBindings(onHitched);
    // Hitched, the machine starts on the switch at once; what it throws stays on the field.
    if (levelTask) levelTask->fieldEntered = true;
    // Runs after both sets of bindings, so a listed object ends inactive even if a binding has
    // just shown it.
    for (auto& o : objectsToDisable)
        if (o) o->setActive(false);
}

}  // namespace fd
