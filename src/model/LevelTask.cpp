#include "model/LevelTask.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"

namespace fd {

void LevelTask::connect(eng::Ref<eng::Component> owner, LevelControl& control,
                        eng::Ref<eng::Image> progressFill, eng::Ref<eng::Text> progressText) {
    owner_ = std::move(owner);
    control_ = &control;
    progressFill_ = std::move(progressFill);
    progressText_ = std::move(progressText);
}

void LevelTask::showProgress(float count, float total) {
    float fill = total > 0 ? count / total : 0.0f;
    if (progressFill_) progressFill_->fillAmount = fill;
    // Multiplying first keeps whole counts exact: 7 of 20 is 35%, not 34.99...
    int percent = total > 0 ? static_cast<int>(std::floor(100.0 * count / total)) : 0;
    percent = std::clamp(percent, 0, 100);
    label_ = fmt::format("{0}", fmt::format("{}%", percent));
    if (progressText_) progressText_->text = label_;
}

void LevelTask::stopMachine() {
    if (auto* c = control()) c->machineStop();
}
void LevelTask::ploughDirection(bool shown) {
    if (auto* c = control()) c->ploughDirection(shown);
}
void LevelTask::showControls(bool shown) {
    if (auto* c = control()) c->showControls(shown);
}
void LevelTask::showPauseButton(bool shown) {
    if (auto* c = control()) c->showPauseButton(shown);
}
void LevelTask::showTaskWidgets() {
    if (auto* c = control()) c->showTaskWidgets();
}
void LevelTask::tractorControllable(bool farmer, bool drivable, float drag) {
    if (auto* c = control()) c->tractorControllable(farmer, drivable, drag);
}
void LevelTask::freezeVehicle(bool frozen) {
    if (auto* c = control()) c->freezeVehicle(frozen);
}
void LevelTask::playScreenFade() {
    if (auto* c = control()) c->playScreenFade();
}
void LevelTask::roundCompleteCamera() {
    if (auto* c = control()) c->roundCompleteCamera();
}

void LevelTask::showHud(bool shown) {
    if (auto* c = control()) c->showHud(shown);
}
eng::SceneObject* LevelTask::afterCollectionSpot(int crop) const {
    auto* c = control();
    return c ? c->afterCollectionSpot(crop) : nullptr;
}
void LevelTask::showSellingWaypoints(int crop) {
    if (auto* c = control()) c->showSellingWaypoints(crop);
}

void LevelTask::completeLevel() {
    auto* c = control();
    if (completed_ || !c) return;
    completed_ = true;
    c->levelCompleted();
}

}  // namespace fd
