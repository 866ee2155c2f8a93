#include "chores/PlaceWoods.h"

#include "chores/ChoreFill.h"
#include "chores/LoadWoods.h"
#include "gameplay/TrolleyController.h"
#include "platform/physics/Collider.h"

namespace fd {

void PlaceWoods::fields(eng::FieldVisitor& v) {
    v.field("loadWoods", loadWoods);
    v.field("loadedLogs", loadedLogs);
    v.field("droppedLogs", droppedLogs);
    v.field("dropWaypoints", dropWaypoints);
    v.field("trolleyController", trolleyController);
    v.field("levelTask", levelTask);
}

void PlaceWoods::onTriggerEnter(eng::Collider& other) {
    if (other.object().tag != "Trolley" || dropping_ || !loadWoods || !loadWoods->loading) return;
    if (levelTask) levelTask->showControls(false);
    if (trolleyController) trolleyController->IsTrolleyControllable(false, 2);
    startSequence(DropLogs());
    dropping_ = true;
}

eng::Sequence PlaceWoods::DropLogs() {
    auto half = eng::wait(0.5f);
    for (int i = 0; i < 4; ++i) co_await half;
    if (levelTask) levelTask->playScreenFade();
    co_await half;
    setShown(loadedLogs, false);
    setShown(droppedLogs, true);
    setShown(dropWaypoints, false);
    for (int i = 0; i < 6; ++i) co_await half;
    if (levelTask) levelTask->completeLevel();
}

}  // namespace fd
