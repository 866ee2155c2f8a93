/*
 * Adds the harvester's stops to the crop count kept by FieldCounter. StopInField starts Stop,
 * which takes control away for a moment on the first entry; finish, called by the base class at
 * the total, parks the machine for good. Both work through IsHarvesterControllable, which switches
 * engine and control together and sets the drag.
 */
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
    v.field("onStoppedInField", onStoppedInField);
    v.field("workingSpeed", workingSpeed);
    FieldCounter::fields(v);
}

void Harvest::describe(eng::TypeBuilder<Harvest>& b) {
    b.op("StopInField", &Harvest::StopInField);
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
    // Keeps a later StopInField from starting a sequence that would hand control back.
    finished_ = true;
    // A stop at the field's edge still under way would give the harvester back after it.
    stopAllSequences();
    IsHarvesterControllable(false, 0.5f);
    FieldCounter::finish();
}

void Harvest::StopInField() {
    if (!finished_) startSequence(Stop());
    if (vehicleController && workingSpeed > 0) vehicleController->speedLimit = workingSpeed;
    eng::invokeBindings(onStoppedInField);
    for (auto& o : objectsToDisable)
        if (o) o->setActive(false);
}

eng::Sequence Harvest::Stop() {
    eng::Wait second{1.0f};
    // On the first entry control goes after one second and returns after two, the drag rising to 2
    // in between; later entries only restore control after a second.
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
