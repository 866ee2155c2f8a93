/*
 * Runs a heap pick-up from the trolley's touch to the loaded trailer. The trigger holds the
 * trolley and starts load(), which fires the fade, hides what heap() returned, shows the current
 * crop's load and moves the trolley.
 */
#include "fieldwork/HeapPickup.h"

#include "fieldwork/CropContent.h"
#include "platform/physics/Collider.h"
#include "vehicles/TrolleyController.h"

namespace fd {

void HeapPickup::baseFields(eng::FieldVisitor& v) {
    v.field("trolleyController", trolleyController);
    v.field("crops", crops);
    v.field("afterCollectionSpot", afterCollectionSpot);
    v.field("onArrived", onArrived);
    v.field("onFade", onFade);
    v.field("onPickedUp", onPickedUp);
}

void HeapPickup::onTriggerEnter(eng::Collider& other) {
    if (other.object().tag != "Trolley" || isLoaded) return;
    eng::invokeBindings(onArrived);
    if (trolleyController) trolleyController->hold(3.0f);
    // Set before the sequence starts, so a second touch during its 1.5 seconds of waits cannot
    // start another.
    isLoaded = true;
    startSequence(load(heap()));
}

eng::Sequence HeapPickup::load(eng::Ref<eng::SceneObject> heap) {
    co_await eng::wait(1.0f);
    eng::invokeBindings(onFade);
    co_await eng::wait(0.5f);
    // The swap happens under the fade.
    if (heap) heap->setActive(false);
    if (trolleyController) {
        trolleyController->setFollowDistance(10.0f);
        const CropRecord* crop = crops ? crops->current() : nullptr;
        if (crop && crop->load) crop->load->setActive(true);
        trolleyController->release(0.01f);
        if (afterCollectionSpot) trolleyController->placeAt(*afterCollectionSpot);
    }
    eng::invokeBindings(onPickedUp);
    // Set last: the selling place tests this flag, so no sale can begin while the heap is still
    // being loaded.
    isCollected = true;
}

}  // namespace fd
