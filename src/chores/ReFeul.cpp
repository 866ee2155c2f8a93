#include "chores/ReFeul.h"

#include <fmt/format.h>
#include <cmath>

#include "chores/ChoreFill.h"
#include "platform/Engine.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "settings/SoundManager.h"
#include "vehicles/TractorController.h"

namespace fd {

void ReFeul::fields(eng::FieldVisitor& v) {
    v.field("checkPoints", checkPoints);
    v.field("fuelUI", fuelUI);
    v.field("refillBar", refillBar);
    v.field("fuelBarFill", fuelBarFill);
    v.field("fuelPercentage", fuelPercentage);
    v.field("barsFill", barsFill);
    v.field("glow", glow);
    v.field("anim", anim);
    v.field("hand", hand);
    v.field("soundManager", soundManager);
    v.field("tractorController", tractorController);
    v.field("onArrived", onArrived);
    v.field("onFade", onFade);
    v.field("onPanelShown", onPanelShown);
    v.field("onFilled", onFilled);
    v.field("onCompleted", onCompleted);
}

void ReFeul::describe(eng::TypeBuilder<ReFeul>& b) {
    b.op("OnPointerDown", &ReFeul::OnPointerDown);
    b.op("OnPointerUp", &ReFeul::OnPointerUp);
}

std::string ReFeul::percentLabel(float fill) {
    // A fill summed from small steps lands a hair under a whole percent (0.39999995 after 48
    // frames of 1/120): that is 40%, not 39%. No step gets nearer a whole percent than this.
    int percent = static_cast<int>(std::floor(static_cast<double>(fill) * 100.0 + 1e-3));
    if (fill < 1.0f && percent > 99) percent = 99;  // 100% only for a full tank
    return fmt::format("{0}%", percent);
}

void ReFeul::onFirstFrame() {
    setShown(fuelUI, true);
}

void ReFeul::onTriggerEnter(eng::Collider& other) {
    // The raised drag holds the tractor at the pump, but a roll back out and in again must
    // not start a second fade-over on top of the first.
    if (other.object().tag != "Tractor" || arrived_) return;
    arrived_ = true;
    setShown(checkPoints, false);
    eng::invokeBindings(onArrived);
    if (tractorController) tractorController->brake(2);
    startSequence(FuelingUI());
}

eng::Sequence ReFeul::FuelingUI() {
    auto half = eng::wait(0.5f);
    for (int i = 0; i < 4; ++i) co_await half;
    eng::invokeBindings(onFade);
    co_await half;
    setShown(refillBar, true);
    eng::invokeBindings(onPanelShown);
}

void ReFeul::OnPointerDown() {
    fill_.press();
    setShown(hand, false);
}

void ReFeul::OnPointerUp() {
    fill_.release();
}

void ReFeul::showBar(size_t i) {
    if (i < barsFill.size()) setShown(barsFill[i], true);
}

void ReFeul::onFrame() {
    HoldToFill::Step step = fill_.step(fuelBarFill.get(), engine().time().deltaTime());
    if (step == HoldToFill::Step::Idle) return;
    float fill = fuelBarFill->fillAmount;
    if (fuelPercentage) fuelPercentage->text = percentLabel(fill);
    if (fill > 0.25f) showBar(0);
    if (fill > 0.5f) showBar(1);
    if (step != HoldToFill::Step::Full) return;
    showBar(2);
    setShown(refillBar, false);
    if (anim) anim->setEnabled(true);
    if (soundManager) soundManager->WinSound();
    eng::invokeBindings(onFilled);
    startSequence(FuelDone());
}

eng::Sequence ReFeul::FuelDone() {
    auto second = eng::wait(1.0f);
    co_await second;
    setShown(glow, true);
    for (int i = 0; i < 4; ++i) co_await second;
    eng::invokeBindings(onCompleted);
}

}  // namespace fd
