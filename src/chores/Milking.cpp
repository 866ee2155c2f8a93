/*
 * Runs the milking chore as two timed sequences with the player's input between them. The
 * tractor's arrival starts ChangeScene, which swaps the tractor for the farmer and shows the
 * milking panel. Presses and releases then drive fill_, which onFrame advances, and the frame that
 * fills the bar starts MilkinDone. The flags arrived_ and the full state in fill_ keep each
 * sequence from starting twice.
 */
#include "chores/Milking.h"

#include "chores/ChoreFill.h"
#include "gameplay/CamManagement.h"
#include "platform/Engine.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "settings/SoundManager.h"
#include "vehicles/TractorController.h"

namespace fd {

void Milking::fields(eng::FieldVisitor& v) {
    v.field("emptyContainer", emptyContainer);
    v.field("containerToFill", containerToFill);
    v.field("filledContainer", filledContainer);
    v.field("milk", milk);
    v.field("checkPoint", checkPoint);
    v.field("milkingUI", milkingUI);
    v.field("farmer", farmer);
    v.field("animator", animator);
    v.field("milkingBarFill", milkingBarFill);
    v.field("hand", hand);
    v.field("soundManager", soundManager);
    v.field("camManagement", camManagement);
    v.field("tractorController", tractorController);
    v.field("onArrived", onArrived);
    v.field("onFade", onFade);
    v.field("onPanelShown", onPanelShown);
    v.field("onFilled", onFilled);
    v.field("onCompleted", onCompleted);
}

void Milking::describe(eng::TypeBuilder<Milking>& b) {
    b.op("OnPointerDown", &Milking::OnPointerDown);
    b.op("OnPointerUp", &Milking::OnPointerUp);
}

void Milking::onTriggerEnter(eng::Collider& other) {
    // The tractor is hidden 2.5 s after it arrives, but a bump in between (or a second
    // collider of it) must not start the fade-over twice.
    if (other.object().tag != "Tractor" || arrived_) return;
    arrived_ = true;
    if (soundManager) soundManager->CockSound();
    if (tractorController) tractorController->brake(3);
    eng::invokeBindings(onArrived);
    startSequence(ChangeScene());
}

eng::Sequence Milking::ChangeScene() {
    co_await eng::wait(2.0f);
    eng::invokeBindings(onFade);
    // Half a second into the fade, 2.5 s after the arrival, the objects and the camera change
    // over.
    co_await eng::wait(0.5f);
    setShown(emptyContainer, false);
    setShown(checkPoint, false);
    setShown(containerToFill, true);
    setShown(milkingUI, true);
    eng::invokeBindings(onPanelShown);
    setShown(farmer, true);
    if (animator) {
        animator->setBool("Idle", true);
        animator->setBool("Milking", false);
    }
    if (tractorController) {
        tractorController->show(false);
        tractorController->showFollowCamera(false);
    }
    if (camManagement)
        setShown(camManagement->choreView(CamManagement::ChoreView::CowMilking), true);
}

void Milking::OnPointerDown() {
    fill_.press();
    setShown(hand, false);
    // The cow is heard on the first press only; later presses just resume the filling.
    if (!cowSoundDone_) {
        if (soundManager) soundManager->CowSound();
        cowSoundDone_ = true;
    }
    // The animator is enabled again because a release before the bar is full disables it.
    if (animator) {
        animator->setEnabled(true);
        animator->setBool("Idle", false);
        animator->setBool("Milking", true);
    }
}

void Milking::OnPointerUp() {
    fill_.release();
    // Once the bar is full the closing scene owns the farmer's pose.
    if (fill_.full()) return;
    if (animator) animator->setEnabled(false);
}

void Milking::onFrame() {
    // Full comes back in a single frame, so the closing starts once. At 0.5 of the bar per second,
    // filling from empty takes about 2 s of holding, in one go or in several.
    if (fill_.step(milkingBarFill.get(), engine().time().deltaTime()) != HoldToFill::Step::Full)
        return;
    setShown(milkingUI, false);
    setShown(milk, true);
    eng::invokeBindings(onFilled);
    startSequence(MilkinDone());
}

// Counted from the full bar, the fade comes at 1 s, the containers change at 1.5 s and the chore
// completes at 4.5 s.
eng::Sequence Milking::MilkinDone() {
    co_await eng::wait(1.0f);
    eng::invokeBindings(onFade);
    co_await eng::wait(0.5f);
    if (animator) {
        animator->setEnabled(true);
        animator->setBool("Idle", true);
        animator->setBool("Milking", false);
    }
    // The turn takes 1 s and so ends well within the 3 s wait before completion.
    if (farmer) eng::tweenLocalRotation(farmer->transform(), glm::vec3(0, 270, 0), 1.0f);
    setShown(containerToFill, false);
    setShown(filledContainer, true);
    co_await eng::wait(3.0f);
    eng::invokeBindings(onCompleted);
}

}  // namespace fd
