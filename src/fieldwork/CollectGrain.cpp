/*
 * Plays the grain pick-up as one timed sequence, started by the first contact of an object tagged
 * Trolley. SetAttachmentPos hides the player's trolley and its follow camera, shows the cut-scene
 * camera and the trolly object instead, runs the tube, the stream and the heap, then swaps back
 * and sets isCollected. isCollectionStart is never cleared, so the pick-up plays once.
 */
#include "fieldwork/CollectGrain.h"

#include <algorithm>

#include "fieldwork/CropContent.h"
#include "platform/Engine.h"
#include "platform/Shown.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "settings/SoundManager.h"
#include "vehicles/TrolleyController.h"

namespace fd {

void CollectGrain::fields(eng::FieldVisitor& v) {
    v.field("trolly", trolly);
    v.field("grainCollectCam", grainCollectCam);
    v.field("crops", crops);
    v.field("tubeAnimation", tubeAnimation);
    v.field("soundManager", soundManager);
    v.field("tractorController", tractorController);
    v.field("trolleyController", trolleyController);
    v.field("afterCollectionSpot", afterCollectionSpot);
    v.field("onArrived", onArrived);
    v.field("onCutScene", onCutScene);
    v.field("onPickedUp", onPickedUp);
}

void CollectGrain::onFirstFrame() {
    if (tubeAnimation) tubeAnimation->pause();
}

void CollectGrain::onTriggerEnter(eng::Collider& other) {
    if (other.object().tag != "Trolley" || isCollectionStart) return;
    if (trolleyController) trolleyController->hold(3.0f);
    isCollectionStart = true;
    eng::invokeBindings(onArrived);
    startSequence(SetAttachmentPos());
}

eng::Sequence CollectGrain::SetAttachmentPos() {
    // The steps fall on half seconds after the arrival, counted from the arrival itself so
    // that frame rounding does not add up over the cut-scene.
    const double start = engine().time().time();
    // Only a grain crop's record names a stream; any other has none to show.
    const CropRecord* crop = crops ? crops->current() : nullptr;
    // crop points into CropContent::crops and is used until the end of the sequence, so that
    // vector must not be resized while the cut-scene runs.
    const eng::Ref<eng::SceneObject> stream = crop ? crop->grainStream : nullptr;
    // Waits until t seconds after the arrival, not for t seconds: if 2.03 s have passed when
    // at(4.0) is called, the wait is 1.97 s. A moment already past gives a wait of zero.
    auto at = [&](double t) {
        return eng::wait(static_cast<float>(std::max(0.0, start + t - engine().time().time())));
    };
    co_await at(1.0);
    eng::invokeBindings(onCutScene);
    setShown(grainCollectCam, true);
    setShown(trolly, true);
    if (trolleyController) {
        trolleyController->show(false);
        trolleyController->showFollowCamera(false);
    }
    co_await at(2.0);
    if (tubeAnimation) tubeAnimation->play();
    co_await at(4.0);
    if (soundManager) soundManager->GrainCollectSound();
    setShown(stream, true);
    co_await at(5.0);
    if (crop) setShown(crop->grainLoading, true);
    co_await at(10.0);
    setShown(stream, false);
    co_await at(10.5);
    setShown(trolly, false);
    setShown(grainCollectCam, false);
    if (trolleyController) {
        trolleyController->showFollowCamera(true);
        trolleyController->setFollowDistance(10.0f);
        trolleyController->show(true);
        trolleyController->release(0.01f);
    }
    isCollected = true;
    eng::invokeBindings(onPickedUp);
    // isCollected and onPickedUp come for any crop, even with no record; the visible load and the
    // move to the after-collection spot are for grain crops only.
    if (!crop || !crop->isGrain()) co_return;
    if (trolleyController) {
        setShown(crop->load, true);
        if (afterCollectionSpot) trolleyController->placeAt(*afterCollectionSpot);
    }
}

}  // namespace fd
