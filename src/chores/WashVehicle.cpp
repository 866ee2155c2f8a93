/*
 * Runs the wash chore as a chain of timed sequences guarded by two one-way flags. The trigger sets
 * arrived_ and starts FarmerOff, which swaps the driving scene for the wash view and panel.
 * WashDone sets washed_, puts on the clean paint and starts WashingFinish, which ends the chore.
 * Scene bindings are invoked at each stage, and references that are not set are skipped without
 * stopping the chain.
 */
#include "chores/WashVehicle.h"

#include "chores/ChoreFill.h"
#include "gameplay/CamManagement.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "settings/SoundManager.h"
#include "vehicles/TractorController.h"

namespace fd {

void WashVehicle::fields(eng::FieldVisitor& v) {
    v.field("farmer", farmer);
    v.field("checkPoints", checkPoints);
    v.field("dirtTractorMat", dirtTractorMat);
    v.field("tractorCleanMat", tractorCleanMat);
    v.field("tyreMat", tyreMat);
    v.field("washUI", washUI);
    v.field("washPosition", washPosition);
    v.field("colourChoice", colourChoice);
    v.field("anim", anim);
    v.field("soundManager", soundManager);
    v.field("camManagement", camManagement);
    v.field("tractorController", tractorController);
    v.field("onArrived", onArrived);
    v.field("onFade", onFade);
    v.field("onPanelShown", onPanelShown);
    v.field("onWashed", onWashed);
    v.field("onCompleted", onCompleted);
}

void WashVehicle::describe(eng::TypeBuilder<WashVehicle>& b) {
    b.op("WashDone", &WashVehicle::WashDone);
}

void WashVehicle::paint(const eng::Material& body, const eng::Material& wheels) {
    if (tractorController) tractorController->paint(body, wheels);
}

void WashVehicle::onFirstFrame() {
    paint(dirtTractorMat, dirtTractorMat);
    startSequence(KeepDirty());
}

eng::Sequence WashVehicle::KeepDirty() {
    // The colour skin paints the mode's colour on its own first frame, which may come after
    // ours; the tractor must still start the level dirty.
    co_await eng::nextFrame();
    // A wash that finished during the awaited frame must not be painted dirty again.
    if (!washed_) paint(dirtTractorMat, dirtTractorMat);
}

void WashVehicle::onTriggerEnter(eng::Collider& other) {
    // Parking moves the tractor inside the wash place again; only the first arrival counts.
    if (other.object().tag != "Tractor" || arrived_) return;
    // Set before the bindings run, so that a contact raised while they work cannot start a second
    // FarmerOff.
    arrived_ = true;
    setShown(checkPoints, false);
    for (auto& o : colourChoice) setShown(o, false);
    eng::invokeBindings(onArrived);
    if (tractorController) tractorController->brake(2);
    startSequence(FarmerOff());
}

eng::Sequence WashVehicle::FarmerOff() {
    co_await eng::wait(2.0f);
    eng::invokeBindings(onFade);
    // The swap of driver, farmer and camera comes half a second after onFade, 2.5 s after the
    // arrival; the panel follows at about 4.5 s.
    co_await eng::wait(0.5f);
    if (tractorController) {
        tractorController->stopEngine();
        tractorController->showDriver(false);
        if (washPosition) tractorController->placeAt(*washPosition);
    }
    setShown(farmer, true);
    if (tractorController) tractorController->showFollowCamera(false);
    if (camManagement)
        setShown(camManagement->choreView(CamManagement::ChoreView::TractorWash), true);
    co_await eng::wait(2.0f);
    setShown(washUI, true);
    eng::invokeBindings(onPanelShown);
}

void WashVehicle::WashDone() {
    // A repeated call would restart the dance sound and run a second WashingFinish, firing
    // onCompleted twice.
    if (washed_) return;
    washed_ = true;
    eng::invokeBindings(onWashed);
    paint(tractorCleanMat, tyreMat);
    setShown(washUI, false);
    if (anim) {
        anim->setBool("Dance", true);
        anim->setBool("Idle", false);
    }
    if (soundManager) soundManager->DanceSound();
    startSequence(WashingFinish());
}

eng::Sequence WashVehicle::WashingFinish() {
    // Leaves the dance started in WashDone seven seconds before the chore is reported complete.
    co_await eng::wait(7.0f);
    eng::invokeBindings(onCompleted);
}

}  // namespace fd
