/*
 * Plays the closing scene once a trolley arrives with a collected crop. The trigger checks the
 * three pick-ups, holds the trolley and starts CropSold, which runs on a fixed timetable: fade at
 * 2 seconds, the swap to the sale scene at 2.5, completion at 9.5. shopEnter is never cleared
 * here, so each selling place sells once.
 */
#include "fieldwork/SellingPlace.h"

#include <algorithm>

#include "fieldwork/CollectGrain.h"
#include "fieldwork/CottonCarried.h"
#include "fieldwork/CropContent.h"
#include "fieldwork/SunflowerLoad.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "settings/SoundManager.h"
#include "vehicles/TrolleyController.h"

namespace fd {

void SellingPlace::fields(eng::FieldVisitor& v) {
    v.field("collectGrain", collectGrain);
    v.field("sunflowerLoad", sunflowerLoad);
    v.field("cottonCarried", cottonCarried);
    v.field("dancingFarmer", dancingFarmer);
    v.field("salePointPosition", salePointPosition);
    v.field("soundManager", soundManager);
    v.field("trolleyController", trolleyController);
    v.field("crops", crops);
    v.field("onFade", onFade);
    v.field("onArrived", onArrived);
    v.field("onSold", onSold);
    v.field("onCompleted", onCompleted);
}

// One collected source is enough, and references left unset count as not collected.
bool SellingPlace::cropCollected() const {
    return (collectGrain && collectGrain->isCollected) ||
           (sunflowerLoad && sunflowerLoad->isCollected) ||
           (cottonCarried && cottonCarried->isCollected);
}

void SellingPlace::onTriggerEnter(eng::Collider& other) {
    if (other.object().tag != "Trolley" || shopEnter || !cropCollected()) return;
    if (trolleyController) trolleyController->hold(4.0f);
    eng::invokeBindings(onArrived);
    startSequence(CropSold());
    shopEnter = true;
}

eng::Sequence SellingPlace::CropSold() {
    // Times count from the arrival, so frame rounding does not add up.
    const double start = engine().time().time();
    // Waits until t seconds after the arrival, not for t seconds. If the fade step resumes at
    // 2.03, at(2.5) waits 0.47; a moment already past gives 0 instead of a negative wait.
    auto at = [&](double t) {
        return eng::wait(static_cast<float>(std::max(0.0, start + t - engine().time().time())));
    };
    co_await at(2.0);
    eng::invokeBindings(onFade);
    co_await at(2.5);
    if (trolleyController) {
        if (salePointPosition) trolleyController->placeAt(*salePointPosition, false);
        trolleyController->setFollowDistance(6.0f);
    }
    if (dancingFarmer) dancingFarmer->setActive(true);
    eng::invokeBindings(onSold);
    if (soundManager) {
        soundManager->StopMusic();
        soundManager->DanceSound();
    }
    if (trolleyController) {
        trolleyController->showDriver(false);
        // The same lookup the pick-up used to show the load, so the crop must still be the current
        // one here for the right load to vanish.
        const CropRecord* crop = crops ? crops->current() : nullptr;
        if (crop && crop->load) crop->load->setActive(false);
    }
    co_await at(9.5);
    eng::invokeBindings(onCompleted);
}

}  // namespace fd
