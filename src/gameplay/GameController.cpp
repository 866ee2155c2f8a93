#include "gameplay/GameController.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "fieldwork/CropContent.h"
#include "fieldwork/Harvest.h"
#include "gameplay/CamManagement.h"
#include "machines/Machine.h"
#include "model/LevelManager.h"
#include "model/SaveGameData.h"
#include "monetisation/AdBreak.h"
#include "monetisation/AdsIdzcalling.h"
#include "monetisation/AnalyticsInitialization.h"
#include "platform/Engine.h"
#include "platform/Shown.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleSystem.h"
#include "rewards/RankingSystem.h"
#include "rewards/SwitchSkin.h"
#include "settings/SoundManager.h"
#include "vehicles/TractorController.h"
#include "vehicles/TrolleyController.h"

namespace fd {

namespace {
void showIn(const CropRecord* crop, eng::Ref<eng::SceneObject> CropRecord::*what, bool on) {
    if (crop) eng::setShown(crop->*what, on);
}
void enable(const eng::Ref<eng::Canvas>& c, bool on) {
    if (c) c->setEnabled(on);
}
}  // namespace

void GameController::fields(eng::FieldVisitor& v) {
    v.field("vehicles", vehicles);
    v.field("allModes", allModes);
    v.field("crops", crops);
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
    v.field("choreHint", choreHint);
    v.field("choreHints", choreHints);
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
    v.field("levelTask", levelTask);
}

void GameController::describe(eng::TypeBuilder<GameController>& b) {
    b.op("SwitchControl", &GameController::SwitchControl)
        .op("FieldDirection", &GameController::FieldDirection)
        .op("HideFieldDirection", &GameController::HideFieldDirection)
        .op("PloughDirection", &GameController::PloughDirection)
        .op("FieldPanel", &GameController::FieldPanel)
        .op("CloseFieldUI", &GameController::CloseFieldUI)
        .op("MachineStart", &GameController::MachineStart)
        .op("MachineStop", &GameController::MachineStop)
        .op("LevelCompleted", &GameController::LevelCompleted)
        .op("SaveDataOnLevelCompleted", &GameController::SaveDataOnLevelCompleted)
        .op("GamePaused", &GameController::GamePaused)
        .op("GameResumed", &GameController::GameResumed)
        .op("NextLevel", &GameController::NextLevel)
        .op("NextMission", &GameController::NextMission)
        .op("LoadScene", &GameController::LoadScene)
        .op("Doublerewardbutton", &GameController::Doublerewardbutton)
        .op("Doublereward", &GameController::Doublereward)
        .op("PlayScreenFade", &GameController::PlayScreenFade)
        .op("TaskFinished", &GameController::TaskFinished)
        .op("UpperCam", &GameController::UpperCam)
        .later("UpperCam");
}

void GameController::onCreate() {
    instance = eng::Ref<GameController>(this);
    if (!levelTask)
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
    engine().setEffectsPaused(false);
    if (LevelManager::instance) {
        mode_ = LevelManager::instance->mode;
        level_ = LevelManager::instance->level;
    }
    if (levelTask) levelTask->farmChores = farmChoresFlag(mode_) != 0;
    SwitchControl(SaveGameData::instance ? SaveGameData::instance->gameData.control : 1);
    setShown(controls, true);
    setShown(colorSwitch, SwitchSkin::colourChoiceOpen(mode_));
    // The tractor's field tasks start with a machine to hitch; hitching hides the hint. The
    // harvester has nothing to hitch, so its line says what the level is for until it reaches
    // the field, whose entry hides the line.
    bool cropLevel = !isFarmChore(mode_);
    bool harvesting = cropLevel && level_ == LevelManager::Harvesting;
    setShown(attachHint, cropLevel && level_ >= 1 && level_ <= LevelManager::Harvesting);
    if (harvesting && attachHint)
        if (auto* line = attachHint->getComponent<eng::Text>()) line->text = objectiveText(level_);
    // A chore has no objective panel: its instruction is on screen from the start, under the
    // driving controls, so it goes with them when the chore's own panel takes over.
    size_t chore = static_cast<size_t>(mode_ / 2 - 1);
    bool hinted = isFarmChore(mode_) && chore < choreHints.size();
    if (choreHint) {
        if (hinted) choreHint->text = choreHints[chore];
        choreHint->object().setActive(hinted);
    }
}

void GameController::Farm() {
    setShown(allModes, mode_ - 1, true);
    if (camManagement && !vehicles.empty()) camManagement->TractorCam(vehicles[kTractor]);
    if (tractorController) tractorController->IsTractorControllable(true, true, 0.01f);
    if (const CropRecord* crop = cropRecord())
        OpenLevel(*crop);
    else if (mode_ == LevelManager::Woods)
        ChangeVehicle();
    // Any other chore's own content runs it with the tractor.
}

const CropRecord* GameController::cropRecord() const {
    return crops ? crops->of(mode_) : nullptr;
}

Machine* GameController::activeMachine() const {
    const CropRecord* crop = cropRecord();
    const CropLevel* level = crop ? crop->level(level_) : nullptr;
    return level ? level->machine.get() : nullptr;
}

void GameController::OpenLevel(const CropRecord& crop) {
    const bool isGrainCollectHarvester = crop.isGrain();
    switch (level_) {
        case 1:
        case 2:
        case 3:
            LevelStart(crop);
            break;
        case 4:
            if (tractorController) tractorController->IsTractorControllable(false, false, 2.0f);
            if (harvest) harvest->IsHarvesterControllable(true, 0.01f);
            if (camManagement && vehicles.size() > kHarvester)
                camManagement->TractorCam(vehicles[kHarvester]);
            LevelStart(crop);
            // The harvester is ready as a hitched tractor is: the engine prompt comes first,
            // the objective when the field is reached.
            setShown(engineSwitch, true);
            setShown(progressCircle, true);
            break;
        case 5: {
            setShown(vehicles, kTractor, false);
            setShown(vehicles, kHarvester, !isGrainCollectHarvester);
            setShown(vehicles, kSpare, false);
            setShown(vehicles, kTrolleyTractor, true);
            if (camManagement && vehicles.size() > kTrolleyTractor)
                camManagement->TractorCam(vehicles[kTrolleyTractor]);
            setShown(grainCollectHarvester, isGrainCollectHarvester);
            if (isGrainCollectHarvester && grainCollectHarvester)
                grainCollectHarvester->transform().setPosition(
                    crop.grainCollectPosition->transform().position());
            LevelStart(crop);
            setShown(colorSwitch, false);
            break;
        }
        default:
            break;
    }
}

void GameController::ChangeVehicle() {
    setShown(vehicles, kTractor, false);
    setShown(vehicles, kHarvester, false);
    setShown(vehicles, kSpare, false);
    setShown(vehicles, kTrolleyTractor, true);
    if (camManagement && vehicles.size() > kTrolleyTractor)
        camManagement->TractorCam(vehicles[kTrolleyTractor]);
}

void GameController::LevelStart(const CropRecord& crop) {
    const CropLevel* level = crop.level(level_);
    if (!level) return;
    setShown(level->content, true);
    // The machine waiting to be hitched; the harvester, a vehicle, is out already.
    if (level->machine) level->machine->object().setActive(true);
}

void GameController::SwitchControl(int control) {
    auto* kit = engine().system<eng::VehicleSystem>();
    if (control == 1) {
        setShown(rightButton, true);
        setShown(leftButton, true);
        setShown(steerWheel, false);
        if (kit) kit->steerWithWheel = false;
    } else {
        setShown(rightButton, false);
        setShown(leftButton, false);
        setShown(steerWheel, true);
        if (kit) kit->steerWithWheel = true;
    }
    if (SaveGameData::instance) SaveGameData::instance->gameData.control = control;
}

void GameController::FieldDirection() {
    showIn(cropRecord(), &CropRecord::fieldArrow, true);
}

void GameController::HideFieldDirection() {
    showIn(cropRecord(), &CropRecord::fieldArrow, false);
}

void GameController::PloughDirection(bool state) {
    showIn(cropRecord(), &CropRecord::ploughArrows, state);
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
    setShown(controls, false);
    // The panels canvas is off after a pause was resumed; without it the objective would be
    // hidden and the controls gone with no way on.
    enable(canvasPanels, true);
    setShown(fieldPanel, true);
    // The tractor stands while the objective is read, instead of rolling on behind it.
    holdVehicle(Hold::Objective, true);
}

void GameController::CloseFieldUI() {
    if (soundManager) soundManager->ButtonClickSound();
    holdVehicle(Hold::Objective, false);
    enable(canvasPanels, true);
    setShown(loadingPanel, true);
    startSequence(adBreak(
        [this] {
            // A pause that came meanwhile keeps its panel on screen: turning the panels off
            // would leave a blank screen with no way to resume.
            if (!(pausePanel && pausePanel->activeSelf())) enable(canvasPanels, false);
            setShown(loadingPanel, false);
            setShown(controls, true);
        },
        [this] { setShown(fieldPanel, false); }));
}

void GameController::MachineStart() {
    if (!levelTask) return;
    levelTask->doTask = true;
    // Pressed on the way, the switch is on and the machine waits for the field.
    setShown(switchOn, true);
    setShown(hand, false);
    if (!levelTask->fieldEntered) return;
    if (Machine* m = activeMachine()) m->Start();
}

void GameController::MachineStop() {
    setShown(switchOn, false);
    if (Machine* m = activeMachine()) m->Stop();
}

void GameController::TaskFinished() {
    taskFinished_ = true;
    if (levelTask) levelTask->doTask = false;
    MachineStop();
    setShown(controls, false);
    // Nothing is left to pause: the closing scene runs to the completion panel.
    setShown(pauseButton, false);
    // The rest of the HUD goes with them: a switch or a badge left alone reads as a
    // button still to press.
    enable(canvasHub, false);
    invoke("UpperCam", 1.0f);
}

void GameController::holdVehicle(Hold why, bool on) {
    auto bit = static_cast<unsigned>(why);
    holds_ = on ? holds_ | bit : holds_ & ~bit;
    const char* holder = why == Hold::Pause ? kPauseHold : kObjectiveHold;
    if (on) {
        if (auto* rb = activeVehicleBody()) rb->hold(holder, true);
        // The pause stops the whole farm: a parked vehicle just knocked must not slide on
        // behind the panel.
        if (why == Hold::Pause)
            for (auto& v : vehicles)
                if (v && v->activeInHierarchy())
                    if (auto* rb = v->getComponent<eng::RigidBody>()) rb->hold(holder, true);
        return;
    }
    // From every vehicle: the one driven may have changed while it was held.
    for (auto& v : vehicles)
        if (auto* rb = v ? v->getComponent<eng::RigidBody>() : nullptr) rb->hold(holder, false);
}

void GameController::UpperCam() {
    if (camManagement) camManagement->RoundCompleteCamera();
}

}  // namespace fd
