#include "chores/LoadWoods.h"

#include "chores/ChoreFill.h"
#include "gameplay/CamManagement.h"
#include "gameplay/TrolleyController.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/FollowCamera.h"

namespace fd {

void LoadWoods::fields(eng::FieldVisitor& v) {
    v.field("logsToLoad", logsToLoad);
    v.field("loadedLogs", loadedLogs);
    v.field("loadWaypoints", loadWaypoints);
    v.field("dropWaypoints", dropWaypoints);
    v.field("afterLoadPostion", afterLoadPostion);
    v.field("camManagement", camManagement);
    v.field("trolleyController", trolleyController);
    v.field("onArrived", onArrived);
    v.field("onFade", onFade);
    v.field("onLoaded", onLoaded);
}

void LoadWoods::onTriggerEnter(eng::Collider& other) {
    if (other.object().tag != "Trolley" || loading) return;
    eng::invokeBindings(onArrived);
    if (trolleyController) trolleyController->IsTrolleyControllable(false, 2);
    startSequence(LoadLogs());
    loading = true;
}

eng::Sequence LoadWoods::LoadLogs() {
    co_await eng::wait(2.0f);
    eng::invokeBindings(onFade);
    co_await eng::wait(0.5f);
    setShown(loadedLogs, true);
    setShown(logsToLoad, false);
    setShown(loadWaypoints, false);
    eng::invokeBindings(onLoaded);
    if (camManagement && camManagement->followCamera)
        camManagement->followCamera->followDistance = 10;
    if (trolleyController) {
        trolleyController->IsTrolleyControllable(true, 0.01f);
        if (trolleyController->vehicle && afterLoadPostion) {
            eng::Transform& t = trolleyController->vehicle->transform();
            t.setPosition(afterLoadPostion->transform().position());
            t.setRotation(afterLoadPostion->transform().rotation());
        }
    }
    setShown(dropWaypoints, true);
}

}  // namespace fd
