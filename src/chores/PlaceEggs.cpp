/*
 * Plays the egg chore as one timetable, started by the tractor's first contact with the trigger.
 * PickTheEggs swaps the tractor for the farmer, lets the picking animation run, then moves farmer,
 * eggs and camera to the start of the walk away. The two moves each come half a second after a
 * fade begins. The t values in the sequence count seconds from the arrival.
 */
#include "chores/PlaceEggs.h"

#include "chores/ChoreFill.h"
#include "gameplay/CamManagement.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/SmoothFollow.h"
#include "vehicles/TractorController.h"

namespace fd {

void PlaceEggs::fields(eng::FieldVisitor& v) {
    v.field("farmer", farmer);
    v.field("eggs", eggs);
    v.field("checkPoints", checkPoints);
    v.field("saleCheckPoint", saleCheckPoint);
    v.field("animator", animator);
    v.field("animatorParent", animatorParent);
    v.field("afterPickPosition", afterPickPosition);
    v.field("eggPosition", eggPosition);
    v.field("camManagement", camManagement);
    v.field("tractorController", tractorController);
    v.field("onArrived", onArrived);
    v.field("onFade", onFade);
    v.field("onTakenOver", onTakenOver);
    v.field("onCompleted", onCompleted);
}

void PlaceEggs::onTriggerEnter(eng::Collider& other) {
    // The tractor is moved away 2.5 s after it arrives; a second contact before then must not
    // start a second timetable that would re-parent the farmer again.
    if (other.object().tag != "Tractor" || arrived_) return;
    arrived_ = true;
    setShown(checkPoints, false);
    setShown(saleCheckPoint, true);
    setShown(eggs, true);
    eng::invokeBindings(onArrived);
    if (tractorController) tractorController->brake(2);
    startSequence(PickTheEggs());
}

// Gives the egg-picking camera object, or an empty reference when camManagement is not set, so
// callers must allow for no view.
eng::Ref<eng::SceneObject> PlaceEggs::view() const {
    return camManagement ? camManagement->choreView(CamManagement::ChoreView::PickEgg)
                         : eng::Ref<eng::SceneObject>{};
}

namespace {
void moveTo(eng::Transform& t, const eng::Transform& spot) {
    t.setPosition(spot.position());
    t.setRotation(spot.rotation());
}
}  // namespace

eng::Sequence PlaceEggs::PickTheEggs() {
    // One wait object serves the whole sequence: each co_await on it takes another 2 s, so the
    // loop of two below runs from t = 2.5 to 6.5.
    auto two = eng::wait(2.0f);
    co_await two;  // t = 2
    eng::invokeBindings(onFade);
    co_await eng::wait(0.5f);  // t = 2.5
    if (tractorController) {
        tractorController->stopEngine();
        tractorController->showDriver(false);
        tractorController->PositionReset();
    }
    setShown(farmer, true);
    if (tractorController) tractorController->showFollowCamera(false);
    setShown(view(), true);
    eng::invokeBindings(onTakenOver);
    for (int i = 0; i < 2; ++i) co_await two;  // t = 6.5
    if (animator) {
        animator->setBool("Walk", false);
        animator->setBool("PickUp", true);
    }
    for (int i = 0; i < 3; ++i) co_await two;  // t = 12.5
    eng::invokeBindings(onFade);
    co_await eng::wait(0.5f);  // t = 13
    // The eggs are attached before the farmer is moved, so that they are carried along as the
    // farmer's child. In the other order they would be placed after the farmer had already left.
    if (eggs && farmer) {
        eggs->transform().setParent(&farmer->transform());
        if (eggPosition) moveTo(eggs->transform(), eggPosition->transform());
    }
    if (farmer && afterPickPosition) {
        farmer->transform().setParent(&afterPickPosition->transform());
        // Position and rotation are set after the change of parent, so the farmer ends exactly on
        // the spot whatever the old placement was.
        moveTo(farmer->transform(), afterPickPosition->transform());
    }
    if (auto cam = view(); cam && afterPickPosition) {
        const eng::Transform& spot = afterPickPosition->transform();
        // The camera starts 3.5 above the spot: for a spot at height 1 it stands at 4.5. Following
        // is switched on only after this placement, so it begins from here.
        cam->transform().setPosition(spot.position() + glm::vec3(0, kCamRaise, 0));
        cam->transform().setRotation(spot.rotation());
        if (auto* follow = cam->getComponent<eng::SmoothFollow>()) follow->setEnabled(true);
    }
    if (animatorParent) animatorParent->setEnabled(true);
    if (animator) {
        animator->setBool("WalkWithEgg", true);
        animator->setBool("PickUp", false);
    }
    // Seven waits of 2 s take the walk from t = 13 to 27.
    for (int i = 0; i < 7; ++i) co_await two;  // t = 27
    eng::invokeBindings(onCompleted);
}

}  // namespace fd
