// Level completion, rewards, pause and the ways out of the gameplay scene.
#include <fmt/format.h>
#include <algorithm>

#include "gameplay/GameController.h"
#include "model/LevelManager.h"
#include "model/SaveGameData.h"
#include "model/SavedNumbers.h"
#include "monetisation/AdsIdzcalling.h"
#include "monetisation/AnalyticsInitialization.h"
#include "platform/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "rewards/RankingSystem.h"
#include "rewards/SwitchSkin.h"
#include "settings/SoundManager.h"
#include "vehicles/TractorController.h"

namespace fd {

namespace {
constexpr int kLevelCoins = 1500;
constexpr int kModeCoins = 2500;
constexpr int kCountersDone = 6;  // a crop's counter once all five levels are done
}  // namespace

std::string completionEventName(int mode, int level, bool farmChores) {
    if (farmChores) return fmt::format("MOD_{}COMPLT", mode);
    if (level == 5) return fmt::format("MOD_{}END_Lvl_{}COMPLT", mode, level);
    return fmt::format("MOD_{}_Lvl_{}COMPLT", mode, level);
}

void GameController::LevelCompleted() {
    // Paying and advancing the record twice would be worse than a missed second call.
    if (levelCompletedRan_) return;
    // A level left (restart, main menu) before its pending end is not completed on the way.
    if (leaving_) return;
    levelCompletedRan_ = true;
    // Paused as the last piece counted: the end goes on under the pause, and the completion
    // takes over from it (its cue must sound, its panel must not sit over the pause's).
    if (paused()) GameResumed();
    if (canvasHub) canvasHub->setEnabled(false);
    if (canvasPanels) canvasPanels->setEnabled(true);
    EarnedCoins();
    SaveDataOnLevelCompleted();
    startSequence(unlockSequence());
    if (soundManager) soundManager->ObjectiveCompletedSound();
}

void GameController::EarnedCoins() {
    int coins = isModeFinish() ? kModeCoins : kLevelCoins;
    if (SaveGameData::instance) addSaturated(SaveGameData::instance->gameData.coins, coins);
    if (coinsEarned) coinsEarned->text = std::to_string(coins);
}

void GameController::SaveDataOnLevelCompleted() {
    if (SaveGameData::instance) {
        GameData& g = SaveGameData::instance->gameData;
        int total = LevelManager::instance ? LevelManager::instance->totalMode : 10;
        // An edited record plays as the nearest valid one, and is stored so from here on.
        int unlocked = std::clamp(static_cast<int>(g.modeUnlocked), 1, total);
        if (!farmChores())
            if (int32_t* counter = levelCounter(g, mode_)) {
                // On from the level that was played, never back: a completion that came
                // twice for one level (a stale end, a replay) skips nothing.
                int from = std::clamp(static_cast<int>(*counter), 1, kCountersDone);
                *counter = std::max(from, std::clamp(level_ + 1, 1, kCountersDone));
            }
        g.modeUnlocked = unlocked;
        if (isModeFinish() && unlocked < total && mode_ == unlocked) g.modeUnlocked = unlocked + 1;
        // On disk at once: the app may die on the completion panel. Unloading saves again.
        SaveGameData::BinarySaveData(g);
    }
    logAnalyticsEvent(engine(), completionEventName(mode_, level_, farmChores()));
}

eng::Sequence GameController::unlockSequence() {
    if (rankingSystem) {
        rankingSystem->BadgeUnlocked();
        if (rankingSystem->badgeUnlocked()) co_await eng::wait(3.0f);
    }
    if (switchSkin) {
        switchSkin->CheckSkinUnlocked();
        if (switchSkin->skinUnlocked()) {
            // One award panel at a time: the colour's panel would sit inside the badge's.
            if (rankingSystem) rankingSystem->HideBadgePanel();
            if (soundManager) soundManager->WinSound();
            co_await eng::wait(4.0f);
        }
    }
    ShowPanels();
}

void GameController::ShowPanels() {
    eng::Ref<eng::SceneObject> panel = isModeFinish() ? modeCompleted : objectiveCompleted;
    if (!panel) return;
    // The award panels make way: the growing panel's small buttons drawn inside another
    // panel read as a broken screen.
    if (rankingSystem) rankingSystem->HideBadgePanel();
    if (switchSkin) switchSkin->HideSkinPanel();
    panel->transform().localScale = glm::vec3(0.0f);
    eng::tweenLocalScale(panel->transform(), glm::vec3(1.0f), 0.5f, {eng::Ease::InOutQuint});
    panel->setActive(true);
}

int GameController::drivenVehicleSlot() const {
    if (mode_ == LevelManager::Woods) return kTrolleyTractor;
    if (farmChores()) return kTractor;
    if (level_ == LevelManager::Harvesting) return kHarvester;
    if (level_ == LevelManager::Selling) return kTrolleyTractor;
    return kTractor;
}

eng::RigidBody* GameController::activeVehicleBody() const {
    // The vehicle the player drives, not whichever stands first in the list: at harvesting
    // the parked tractor is shown too.
    int i = drivenVehicleSlot();
    if (i >= static_cast<int>(vehicles.size()) || !vehicles[i] || !vehicles[i]->activeInHierarchy())
        return nullptr;
    return vehicles[i]->getComponent<eng::RigidBody>();
}

void GameController::GamePaused() {
    engine().setAudioPaused(true);
    engine().setEffectsPaused(true);
    holdVehicle(Hold::Pause, true);
    if (canvasPanels) canvasPanels->setEnabled(true);
    if (canvasHub) canvasHub->setEnabled(false);
    if (pausePanel) pausePanel->setActive(true);
}

void GameController::GameResumed() {
    engine().setAudioPaused(false);
    engine().setEffectsPaused(false);
    holdVehicle(Hold::Pause, false);
    // The task may have ended under the pause (the last arrow's second): the HUD stays put
    // away and the completion panels, once they come, stay on screen.
    bool over = taskFinished_ || levelCompletedRan_;
    // A panel that was open under the pause (the objective, its loading pause) stays usable.
    bool panelOpen = over || (fieldPanel && fieldPanel->activeSelf()) ||
                     (loadingPanel && loadingPanel->activeSelf());
    if (canvasPanels) canvasPanels->setEnabled(panelOpen);
    if (canvasHub) canvasHub->setEnabled(!over);
    if (pausePanel) pausePanel->setActive(false);
}

void GameController::NextLevel() {
    LevelManager::isNextLevel = true;
    LoadScene(LevelManager::mainmenu);
}

void GameController::NextMission() {
    LevelManager::isNextMission = true;
    LoadScene(LevelManager::mainmenu);
}

void GameController::LoadScene(const std::string& scene) {
    leaving_ = true;
    for (auto* o : {&pausePanel, &objectiveCompleted, &modeCompleted})
        if (*o) (*o)->setActive(false);
    // The award panels too: nothing else hides them, and they would cover the loading screen.
    if (rankingSystem) rankingSystem->HideBadgePanel();
    if (switchSkin) switchSkin->HideSkinPanel();
    if (loadingPanel) loadingPanel->setActive(true);
    startSequence(loadSceneSequence(scene));
}

eng::Sequence GameController::loadSceneSequence(std::string scene) {
    co_await eng::wait(1.0f);
    engine().scenes().loadSceneAsync(scene);
}

void GameController::Doublerewardbutton() {
    if (AdsIdzcalling::instance) AdsIdzcalling::instance->ShowRewardedAd();
}

void GameController::Doublereward() {
    int extra = isModeFinish() ? kModeCoins : kLevelCoins;
    if (SaveGameData::instance) {
        addSaturated(SaveGameData::instance->gameData.coins, extra);
        // The player watched an ad for these: they must survive a kill on the panel.
        SaveGameData::BinarySaveData(SaveGameData::instance->gameData);
    }
    if (coinsEarned) coinsEarned->text = std::to_string(2 * extra);
    if (Double_reward_button) Double_reward_button->setActive(false);
}

void GameController::PlayScreenFade() {
    if (!screenFade) return;
    // The fade lives on the panels canvas, which is off while no panel is open.
    if (canvasPanels) canvasPanels->setEnabled(true);
    screenFade->setActive(false);
    screenFade->setActive(true);
}

}  // namespace fd
