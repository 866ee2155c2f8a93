/*
 * Runs the unloading stop: a trolley that touches the trigger after LoadWoods has set its loading
 * flag is held while DropLogs swaps the logs and completes the level.
 */
#include "chores/PlaceWoods.h"

#include "chores/ChoreFill.h"
#include "chores/LoadWoods.h"
#include "platform/physics/Collider.h"
#include "vehicles/TrolleyController.h"

namespace fd {

void PlaceWoods::fields(eng::FieldVisitor& v) {
    v.field("loadWoods", loadWoods);
    v.field("loadedLogs", loadedLogs);
    v.field("droppedLogs", droppedLogs);
    v.field("dropWaypoints", dropWaypoints);
    v.field("trolleyController", trolleyController);
    v.field("onArrived", onArrived);
    v.field("onFade", onFade);
    v.field("onCompleted", onCompleted);
}

void PlaceWoods::onTriggerEnter(eng::Collider& other) {
    // With loadWoods unset no trolley is accepted, and dropping_ keeps a second contact from
    // unloading again.
    if (other.object().tag != "Trolley" || dropping_ || !loadWoods || !loadWoods->loading) return;
    eng::invokeBindings(onArrived);
    if (trolleyController) trolleyController->hold(2);
    startSequence(DropLogs());
    dropping_ = true;
}

eng::Sequence PlaceWoods::DropLogs() {
    auto half = eng::wait(0.5f);
    // Four half seconds bring the fade at 2 s, the swap follows at 2.5 s, and six more complete
    // the chore at 5.5 s.
    for (int i = 0; i < 4; ++i) co_await half;
    eng::invokeBindings(onFade);
    co_await half;
    setShown(loadedLogs, false);
    setShown(droppedLogs, true);
    setShown(dropWaypoints, false);
    for (int i = 0; i < 6; ++i) co_await half;
    eng::invokeBindings(onCompleted);
}

}  // namespace fd
