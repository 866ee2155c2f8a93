#include "fieldwork/Harvest.h"

#include "platform/physics/RigidBody.h"
#include "platform/tween/Tween.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

void Harvest::fields(eng::FieldVisitor& v) {
    v.field("vehicle", vehicle);
    v.field("vehicleController", vehicleController);
    v.field("rb", rb);
    v.field("cutterAnimation", cutterAnimation);
    v.field("objectsToDisabe", objectsToDisable);
    FieldCounter::fields(v);
}

void Harvest::describe(eng::TypeBuilder<Harvest>& b) {
    b.op("UpperCam", &Harvest::UpperCam).op("StopInField", &Harvest::StopInField).later("UpperCam");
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

void Harvest::finish() {
    if (!levelTask) return;
    levelTask->doTask = false;
    levelTask->stopMachine();
    IsHarvesterControllable(false, 0.5f);
    levelTask->showControls(false);
    invoke("UpperCam", 1.0f);
}

void Harvest::StopInField() {
    startSequence(Stop());
    if (levelTask) levelTask->showTaskWidgets();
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
