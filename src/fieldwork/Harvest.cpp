#include "fieldwork/Harvest.h"

#include "gameplay/CamManagement.h"
#include "gameplay/GameController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

void Harvest::fields(eng::FieldVisitor& v) {
    v.field("vehicle", vehicle);
    v.field("vehicleController", vehicleController);
    v.field("rb", rb);
    v.field("cutterAnimation", cutterAnimation);
    v.field("objectsToDisabe", objectsToDisable);
    v.field("camManagement", camManagement);
}

void Harvest::describe(eng::TypeBuilder<Harvest>& b) {
    b.op("UpperCam", &Harvest::UpperCam).op("StopInField", &Harvest::StopInField);
}

void Harvest::onFirstFrame() {
    if (cutterAnimation) cutterAnimation->pause();
}

void Harvest::IsHarvesterControllable(bool state, float drag) {
    if (vehicleController) {
        vehicleController->engineRunning = state;
        vehicleController->controllable = state;
    }
    if (rb) rb->setDrag(drag);
}

void Harvest::onTriggerEnter(eng::Collider& other) {
    auto* gc = GameController::instance.get();
    if (!gc || other.object().tag != "Crop" || !gc->doTask) return;
    other.object().setActive(false);
    collection += 1;
    showFieldProgress(collection, kTotal);
    if (gc->progressText) sb = gc->progressText->text;
    if (collection == kTotal) {
        gc->doTask = false;
        gc->MachineStop();
        IsHarvesterControllable(false, 0.5f);
        if (gc->controls) gc->controls->setActive(false);
        invoke("UpperCam", 1.0f);
    }
}

void Harvest::UpperCam() {
    if (camManagement) camManagement->RoundCompleteCamera();
}

void Harvest::StopInField() {
    startSequence(Stop());
    if (auto* gc = GameController::instance.get()) {
        if (gc->engineSwitch) gc->engineSwitch->setActive(true);
        if (gc->progressCircle) gc->progressCircle->setActive(true);
    }
    for (auto& o : objectsToDisable)
        if (o) o->setActive(false);
}

eng::Sequence Harvest::Stop() {
    eng::Wait second{1.0f};
    if (!isField) {
        co_await second;
        IsHarvesterControllable(false, 2.0f);
        isField = true;
        co_await second;
        IsHarvesterControllable(true, 0.01f);
    } else {
        co_await second;
        IsHarvesterControllable(true, 0.01f);
    }
}

}  // namespace fd
