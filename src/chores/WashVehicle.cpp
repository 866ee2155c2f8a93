#include "chores/WashVehicle.h"

#include "chores/ChoreFill.h"
#include "gameplay/CamManagement.h"
#include "gameplay/TractorController.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "settings/SoundManager.h"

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
    if (!tractorController) return;
    // The body's first material is its paint; the dirt and the clean look replace only that.
    if (tractorController->body) tractorController->body->setMaterial(body);
    for (auto& w : tractorController->wheels)
        if (w) w->paintAll(wheels);
}

void WashVehicle::onFirstFrame() {
    paint(dirtTractorMat, dirtTractorMat);
    startSequence(KeepDirty());
}

eng::Sequence WashVehicle::KeepDirty() {
    // The colour skin paints the mode's colour on its own first frame, which may come after
    // ours; the tractor must still start the level dirty.
    co_await eng::nextFrame();
    if (!washed_) paint(dirtTractorMat, dirtTractorMat);
}

void WashVehicle::onTriggerEnter(eng::Collider& other) {
    // Parking moves the tractor inside the wash place again; only the first arrival counts.
    if (other.object().tag != "Tractor" || arrived_) return;
    arrived_ = true;
    setShown(checkPoints, false);
    for (auto& o : colourChoice) setShown(o, false);
    eng::invokeBindings(onArrived);
    if (tractorController && tractorController->rb) tractorController->rb->setDrag(2);
    startSequence(FarmerOff());
}

eng::Sequence WashVehicle::FarmerOff() {
    co_await eng::wait(2.0f);
    eng::invokeBindings(onFade);
    co_await eng::wait(0.5f);
    if (tractorController) {
        if (tractorController->vehicleController)
            tractorController->vehicleController->engineRunning = false;
        setShown(tractorController->farmer, false);
        if (tractorController->vehicle && washPosition) {
            eng::Transform& t = tractorController->vehicle->transform();
            t.setPosition(washPosition->transform().position());
            t.setRotation(washPosition->transform().rotation());
        }
    }
    setShown(farmer, true);
    if (camManagement) {
        if (camManagement->followCamera) camManagement->followCamera->object().setActive(false);
        setShown(camManagement->tractorWashCam, true);
    }
    co_await eng::wait(2.0f);
    setShown(washUI, true);
    eng::invokeBindings(onPanelShown);
}

void WashVehicle::WashDone() {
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
    co_await eng::wait(7.0f);
    eng::invokeBindings(onCompleted);
}

}  // namespace fd
