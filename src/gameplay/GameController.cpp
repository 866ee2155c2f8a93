#include "gameplay/GameController.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "fieldwork/Harvest.h"
#include "fieldwork/PloughTrail.h"
#include "fieldwork/Seed.h"
#include "fieldwork/WaterTank.h"
#include "gameplay/CamManagement.h"
#include "gameplay/TractorController.h"
#include "gameplay/TrolleyController.h"
#include "model/LevelManager.h"
#include "model/SaveGameData.h"
#include "monetisation/AdsIdzcalling.h"
#include "monetisation/AnalyticsInitialization.h"
#include "platform/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleSystem.h"
#include "rewards/RankingSystem.h"
#include "rewards/SwitchSkin.h"
#include "settings/SoundManager.h"

namespace fd {

namespace {
void show(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
void showAt(const std::vector<eng::Ref<eng::SceneObject>>& list, int index, bool on) {
    if (index >= 0 && index < static_cast<int>(list.size())) show(list[index], on);
}
void enable(const eng::Ref<eng::Canvas>& c, bool on) {
    if (c) c->setEnabled(on);
}
}  // namespace

void GameController::fields(eng::FieldVisitor& v) {
    v.field("vehicles", vehicles);
    v.field("allModes", allModes);
    v.field("wheatLevels", wheatLevels);
    v.field("riceLevels", riceLevels);
    v.field("cornLevels", cornLevels);
    v.field("sunflowerLevels", sunflowerLevels);
    v.field("cottonLevels", cottonLevels);
    v.field("wheatTool", wheatTool);
    v.field("riceTool", riceTool);
    v.field("cornTool", cornTool);
    v.field("sunflowerTool", sunflowerTool);
    v.field("cottonTool", cottonTool);
    v.field("fieldArrows", fieldArrows);
    v.field("ploughArrows", ploughArrows);
    v.field("sellingWaypoints", sellingWaypoints);
    v.field("grainCollectHarvesterPosition", grainCollectHarvesterPosition);
    v.field("afterCollectionTrolleyPosition", afterCollectionTrolleyPosition);
    v.field("grainCollectHarvester", grainCollectHarvester);
    v.field("switchSkin", switchSkin);
    v.field("rankingSystem", rankingSystem);
    v.field("canvasHub", canvasHub);
    v.field("canvasPanels", canvasPanels);
    v.field("controls", controls);
    v.field("pauseButton", pauseButton);
    v.field("objectiveCompleted", objectiveCompleted);
    v.field("modeCompleted", modeCompleted);
    v.field("pausePanel", pausePanel);
    v.field("loadingPanel", loadingPanel);
    v.field("fieldPanel", fieldPanel);
    v.field("steerWheel", steerWheel);
    v.field("rightButton", rightButton);
    v.field("leftButton", leftButton);
    v.field("steerIcon", steerIcon);
    v.field("leftRightIcon", leftRightIcon);
    v.field("engineSwitch", engineSwitch);
    v.field("switchOn", switchOn);
    v.field("hand", hand);
    v.field("progressCircle", progressCircle);
    v.field("screenFade", screenFade);
    v.field("colorSwitch", colorSwitch);
    v.field("attachHint", attachHint);
    v.field("progressFill", progressFill);
    v.field("progressText", progressText);
    v.field("coinsEarned", coinsEarned);
    v.field("fieldText", fieldText);
    v.field("Double_reward_button", Double_reward_button);
    v.field("soundManager", soundManager);
    v.field("camManagement", camManagement);
    v.field("harvest", harvest);
    v.field("tractorController", tractorController);
    v.field("trolleyController", trolleyController);
    v.field("seeding", seeding);
    v.field("waterTank", waterTank);
    v.field("levelTask", levelTask);
}

void GameController::describe(eng::TypeBuilder<GameController>& b) {
    b.op("SwitchControl", &GameController::SwitchControl)
        .op("FieldDirection", &GameController::FieldDirection)
        .op("PloughDirection", &GameController::PloughDirection)
        .op("FieldPanel", &GameController::FieldPanel)
        .op("CloseFieldUI", &GameController::CloseFieldUI)
        .op("MachineStart", &GameController::MachineStart)
        .op("MachineStop", &GameController::MachineStop)
        .op("StartPloughing", &GameController::StartPloughing)
        .op("StopPloughing", &GameController::StopPloughing)
        .op("LevelCompleted", &GameController::LevelCompleted)
        .op("SaveDataOnLevelCompleted", &GameController::SaveDataOnLevelCompleted)
        .op("GamePaused", &GameController::GamePaused)
        .op("GameResumed", &GameController::GameResumed)
        .op("NextLevel", &GameController::NextLevel)
        .op("NextMission", &GameController::NextMission)
        .op("LoadScene", &GameController::LoadScene)
        .op("Doublerewardbutton", &GameController::Doublerewardbutton)
        .op("Doublereward", &GameController::Doublereward)
        .op("PlayScreenFade", &GameController::PlayScreenFade);
}

void GameController::onCreate() {
    instance = eng::Ref<GameController>(this);
    if (levelTask)
        levelTask->connect(eng::Ref<eng::Component>(this), *this, progressFill, progressText);
    else
        engine().log().error("GameController on {}: levelTask is not set; field tasks cannot run",
                             object().name);
    // The subscription ends with this controller, so a reward never reaches a dead scene.
    if (AdsIdzcalling::instance)
        AdsIdzcalling::instance->subscribeReward(eng::Ref<eng::Component>(this),
                                                 [this] { Doublereward(); });
}

void GameController::onFirstFrame() {
    InitializeData();
    Farm();
}

void GameController::onDestroy() {
    if (SaveGameData::instance) SaveGameData::BinarySaveData(SaveGameData::instance->gameData);
}

// ---- set-up -------------------------------------------------------------------------------

void GameController::InitializeData() {
    engine().time().setTimeScale(1.0f);
    engine().setAudioPaused(false);
    if (LevelManager::instance) {
        mode_ = LevelManager::instance->mode;
        level_ = LevelManager::instance->level;
    }
    if (levelTask) levelTask->farmChores = farmChoresFlag(mode_) != 0;
    SwitchControl(SaveGameData::instance ? SaveGameData::instance->gameData.control : 1);
    show(controls, true);
    show(colorSwitch, SwitchSkin::colourChoiceOpen(mode_));
    // Only the tractor's field tasks start with a machine to hitch; hitching hides the hint.
    show(attachHint, !isFarmChore(mode_) && level_ >= 1 && level_ <= 3);
}

void GameController::Farm() {
    showAt(allModes, mode_ - 1, true);
    if (camManagement && !vehicles.empty()) camManagement->TractorCam(vehicles[kTractor]);
    if (tractorController) tractorController->IsTractorControllable(true, true, 0.01f);
    switch (mode_) {
        case LevelManager::Wheat:
            OpenLevel(wheatLevels, wheatTool, true);
            break;
        case LevelManager::Rice:
            OpenLevel(riceLevels, riceTool, true);
            break;
        case LevelManager::Corn:
            OpenLevel(cornLevels, cornTool, true);
            break;
        case LevelManager::Sunflower:
            OpenLevel(sunflowerLevels, sunflowerTool, false);
            break;
        case LevelManager::Cotton:
            OpenLevel(cottonLevels, cottonTool, false);
            break;
        case LevelManager::Woods:
            ChangeVehicle();
            break;
        default:
            break;  // the chore's own content runs it with the tractor
    }
}

void GameController::OpenLevel(const std::vector<eng::Ref<eng::SceneObject>>& levelName,
                               const std::vector<eng::Ref<eng::SceneObject>>& toolName,
                               bool isGrainCollectHarvester) {
    switch (level_) {
        case 1:
        case 2:
        case 3:
            LevelStart(levelName, toolName, level_ - 1);
            break;
        case 4:
            if (tractorController) tractorController->IsTractorControllable(false, false, 2.0f);
            if (harvest) harvest->IsHarvesterControllable(true, 0.01f);
            if (camManagement && vehicles.size() > kHarvester)
                camManagement->TractorCam(vehicles[kHarvester]);
            LevelStart(levelName, 3);
            break;
        case 5: {
            showAt(vehicles, kTractor, false);
            showAt(vehicles, kHarvester, !isGrainCollectHarvester);
            showAt(vehicles, kSpare, false);
            showAt(vehicles, kTrolleyTractor, true);
            if (camManagement && vehicles.size() > kTrolleyTractor)
                camManagement->TractorCam(vehicles[kTrolleyTractor]);
            show(grainCollectHarvester, isGrainCollectHarvester);
            int crop = cropIndex(mode_);
            if (isGrainCollectHarvester && grainCollectHarvester && crop >= 0 &&
                crop < static_cast<int>(grainCollectHarvesterPosition.size()) &&
                grainCollectHarvesterPosition[crop])
                grainCollectHarvester->transform().setPosition(
                    grainCollectHarvesterPosition[crop]->transform().position());
            LevelStart(levelName, 4);
            show(colorSwitch, false);
            break;
        }
        default:
            break;
    }
}

void GameController::ChangeVehicle() {
    showAt(vehicles, kTractor, false);
    showAt(vehicles, kHarvester, false);
    showAt(vehicles, kSpare, false);
    showAt(vehicles, kTrolleyTractor, true);
    if (camManagement && vehicles.size() > kTrolleyTractor)
        camManagement->TractorCam(vehicles[kTrolleyTractor]);
}

void GameController::LevelStart(const std::vector<eng::Ref<eng::SceneObject>>& modeLevel,
                                const std::vector<eng::Ref<eng::SceneObject>>& tool, int index) {
    showAt(modeLevel, index, true);
    showAt(tool, index, true);
}

void GameController::LevelStart(const std::vector<eng::Ref<eng::SceneObject>>& modeLevel,
                                int index) {
    showAt(modeLevel, index, true);
}

void GameController::SwitchControl(int control) {
    auto* kit = engine().system<eng::VehicleSystem>();
    if (control == 1) {
        show(rightButton, true);
        show(leftButton, true);
        show(steerWheel, false);
        if (kit) kit->steerWithWheel = false;
    } else {
        show(rightButton, false);
        show(leftButton, false);
        show(steerWheel, true);
        if (kit) kit->steerWithWheel = true;
    }
    if (SaveGameData::instance) SaveGameData::instance->gameData.control = control;
}

void GameController::FieldDirection() {
    showAt(fieldArrows, cropIndex(mode_), true);
}

void GameController::HideFieldDirection() {
    showAt(fieldArrows, cropIndex(mode_), false);
}

void GameController::PloughDirection(bool state) {
    showAt(ploughArrows, cropIndex(mode_), state);
}

// ---- field task flow ----------------------------------------------------------------------

const char* GameController::objectiveText(int level) {
    switch (level) {
        case 2:
            return "Attach The Seeder And Traverse The Four Arrows To Complete Seeding";
        case 3:
            return "Attach The Water Tanker And Traverse The Four Arrows To Complete Watering";
        case 4:
            return "Harvest The Crops To Complete The Harvesting";
        case 5:
            return "Collect And Sell The Crop At The Selling Point";
        default:
            return "Attach The Plough And Traverse All The Arrows To Complete Ploughing";
    }
}

void GameController::FieldPanel() {
    if (fieldText) fieldText->text = objectiveText(level_);
    if (level_ == 5) return;
    show(controls, false);
    // The panels canvas is off after a pause was resumed; without it the objective would be
    // hidden and the controls gone with no way on.
    enable(canvasPanels, true);
    show(fieldPanel, true);
    // The tractor stands while the objective is read, instead of rolling on behind it.
    holdVehicle(Hold::Objective, true);
}

void GameController::CloseFieldUI() {
    if (soundManager) soundManager->ButtonClickSound();
    holdVehicle(Hold::Objective, false);
    enable(canvasPanels, true);
    show(loadingPanel, true);
    startSequence(closeFieldSequence());
}

eng::Sequence GameController::closeFieldSequence() {
    co_await eng::wait(1.0f);
    show(fieldPanel, false);
    if (AdsIdzcalling::instance) AdsIdzcalling::instance->ShowInterstitialAd();
    co_await eng::wait(1.0f);
    enable(canvasPanels, false);
    show(loadingPanel, false);
    show(controls, true);
}

void GameController::MachineStart() {
    if (!levelTask) return;
    levelTask->doTask = true;
    if (!levelTask->fieldEntered) return;
    show(switchOn, true);
    show(hand, false);
    switch (level_) {
        case 1:
            if (tractorController) tractorController->DrawPlough();
            invoke("StartPloughing", 1.0f);
            break;
        case 2:
            for (auto& s : seeding)
                if (s) show(s->seedingParticles, true);
            break;
        case 3:
            for (auto& w : waterTank)
                if (w) show(w->waterParticles, true);
            break;
        case 4:
            if (harvest && harvest->cutterAnimation) harvest->cutterAnimation->play();
            if (soundManager) soundManager->HarvesterSoundOn();
            break;
        default:
            break;
    }
}

void GameController::MachineStop() {
    show(switchOn, false);
    switch (level_) {
        case 1:
            if (tractorController) tractorController->WithdrawPlough();
            StopPloughing();
            break;
        case 2:
            for (auto& s : seeding)
                if (s) show(s->seedingParticles, false);
            break;
        case 3:
            for (auto& w : waterTank)
                if (w) show(w->waterParticles, false);
            break;
        case 4:
            if (harvest && harvest->cutterAnimation) harvest->cutterAnimation->pause();
            if (soundManager) soundManager->HarvesterSoundOff();
            break;
        default:
            break;
    }
}

void GameController::StartPloughing() {
    if (PloughTrail::instance) PloughTrail::instance->StartEmitting();
}

void GameController::StopPloughing() {
    if (PloughTrail::instance) PloughTrail::instance->StopEmitting();
}

// ---- actions asked for by the task components ----------------------------------------------

void GameController::showControls(bool shown) {
    show(controls, shown);
}

void GameController::showPauseButton(bool shown) {
    show(pauseButton, shown);
}

void GameController::showTaskWidgets() {
    show(engineSwitch, true);
    show(progressCircle, true);
}

void GameController::tractorControllable(bool farmer, bool drivable, float drag) {
    if (tractorController) tractorController->IsTractorControllable(farmer, drivable, drag);
}

void GameController::holdVehicle(Hold why, bool on) {
    auto bit = static_cast<unsigned>(why);
    unsigned before = holds_;
    holds_ = on ? holds_ | bit : holds_ & ~bit;
    if ((before != 0) == (holds_ != 0)) return;
    if (auto* rb = activeVehicleBody()) rb->setKinematic(holds_ != 0);
}

void GameController::freezeVehicle(bool frozen) {
    if (auto* rb = activeVehicleBody()) rb->setKinematic(frozen);
}

void GameController::roundCompleteCamera() {
    if (camManagement) camManagement->RoundCompleteCamera();
}

void GameController::showHud(bool shown) {
    if (canvasHub) canvasHub->setEnabled(shown);
}

eng::SceneObject* GameController::afterCollectionSpot(int crop) {
    if (crop < 0 || crop >= static_cast<int>(afterCollectionTrolleyPosition.size())) return nullptr;
    return afterCollectionTrolleyPosition[crop].get();
}

void GameController::showSellingWaypoints(int crop) {
    showAt(sellingWaypoints, crop, true);
}

}  // namespace fd
