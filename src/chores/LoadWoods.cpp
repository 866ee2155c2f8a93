/*
 * Runs the loading stop at the log pile. The first trolley to touch the trigger is held while a
 * timed sequence swaps the logs and waypoints, then releases it from its new place. The loading
 * flag admits one arrival only, and PlaceWoods reads it before it accepts a trolley.
 */
#include "chores/LoadWoods.h"

#include "chores/ChoreFill.h"
#include "platform/physics/Collider.h"
#include "vehicles/TrolleyController.h"

namespace fd {

void LoadWoods::fields(eng::FieldVisitor& v) {
    v.field("logsToLoad", logsToLoad);
    v.field("loadedLogs", loadedLogs);
    v.field("loadWaypoints", loadWaypoints);
    v.field("dropWaypoints", dropWaypoints);
    v.field("afterLoadPostion", afterLoadPostion);
    v.field("trolleyController", trolleyController);
    v.field("onArrived", onArrived);
    v.field("onFade", onFade);
    v.field("onLoaded", onLoaded);
}

void LoadWoods::onTriggerEnter(eng::Collider& other) {
    if (other.object().tag != "Trolley" || loading) return;
    eng::invokeBindings(onArrived);
    if (trolleyController) trolleyController->hold(2);
    startSequence(LoadLogs());
    loading = true;
}

eng::Sequence LoadWoods::LoadLogs() {
    co_await eng::wait(2.0f);
    // The fade begins 2 s after the arrival and the swap follows at 2.5 s, half a second into the
    // fade.
    eng::invokeBindings(onFade);
    co_await eng::wait(0.5f);
    setShown(loadedLogs, true);
    setShown(logsToLoad, false);
    setShown(loadWaypoints, false);
    eng::invokeBindings(onLoaded);
    if (trolleyController) {
        trolleyController->setFollowDistance(10);
        trolleyController->release(0.01f);
        if (afterLoadPostion) trolleyController->placeAt(*afterLoadPostion);
    }
    setShown(dropWaypoints, true);
}

}  // namespace fd
