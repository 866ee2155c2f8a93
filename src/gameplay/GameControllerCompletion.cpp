// Level completion, rewards, pause and the ways out of the gameplay scene.
#include <fmt/format.h>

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

namespace fd {

namespace {
constexpr int kLevelCoins = 1500;
constexpr int kModeCoins = 2500;
}  // namespace

std::string completionEventName(int mode, int level, bool farmChores) {
    if (farmChores) return fmt::format("MOD_{}COMPLT", mode);
    if (level == 5) return fmt::format("MOD_{}END_Lvl_{}COMPLT", mode, level);
    return fmt::format("MOD_{}_Lvl_{}COMPLT", mode, level);
}

void GameController::LevelCompleted() {
    // Paying and advancing the record twice would be worse than a missed second call.
    if (levelCompletedRan_) return;
    levelCompletedRan_ = true;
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
        int unlocked = g.modeUnlocked;
        if (!farmChores())
            if (int32_t* counter = levelCounter(g, mode_)) addSaturated(*counter, 1);
        int total = LevelManager::instance ? LevelManager::instance->totalMode : 10;
        if (isModeFinish() && unlocked < total && mode_ == unlocked) g.modeUnlocked = unlocked + 1;
    }
    logAnalyticsEvent(engine(), completionEventName(mode_, level_, farmChores()));
}

eng::Sequence GameController::unlockSequence() {
    if (rankingSystem) {
        rankingSystem->BadgeUnlocked();
        if (rankingSystem->isBadgeUnlocked) co_await eng::wait(3.0f);
    }
    if (switchSkin) {
        switchSkin->CheckSkinUnlocked();
        if (switchSkin->isSkinUnlocked) {
            if (soundManager) soundManager->WinSound();
            co_await eng::wait(4.0f);
        }
    }
    ShowPanels();
}

void GameController::ShowPanels() {
    eng::Ref<eng::SceneObject> panel = isModeFinish() ? modeCompleted : objectiveCompleted;
    if (!panel) return;
    panel->transform().localScale = glm::vec3(0.0f);
    eng::tweenLocalScale(panel->transform(), glm::vec3(1.0f), 0.5f, {eng::Ease::InOutQuint});
    panel->setActive(true);
}

eng::RigidBody* GameController::activeVehicleBody() const {
    for (int i : {kTractor, kHarvester, kTrolleyTractor}) {
        if (i >= static_cast<int>(vehicles.size()) || !vehicles[i] ||
            !vehicles[i]->activeInHierarchy())
            continue;
        return vehicles[i]->getComponent<eng::RigidBody>();
    }
    return nullptr;
}

void GameController::GamePaused() {
    engine().setAudioPaused(true);
    if (auto* rb = activeVehicleBody()) rb->setKinematic(true);
    if (canvasPanels) canvasPanels->setEnabled(true);
    if (canvasHub) canvasHub->setEnabled(false);
    if (pausePanel) pausePanel->setActive(true);
}

void GameController::GameResumed() {
    engine().setAudioPaused(false);
    if (auto* rb = activeVehicleBody()) rb->setKinematic(false);
    if (canvasPanels) canvasPanels->setEnabled(false);
    if (canvasHub) canvasHub->setEnabled(true);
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
    for (auto* o : {&pausePanel, &objectiveCompleted, &modeCompleted})
        if (*o) (*o)->setActive(false);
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
    if (SaveGameData::instance) addSaturated(SaveGameData::instance->gameData.coins, extra);
    if (coinsEarned) coinsEarned->text = std::to_string(2 * extra);
    if (Double_reward_button) Double_reward_button->setActive(false);
}

void GameController::PlayScreenFade() {
    if (!screenFade) return;
    screenFade->setActive(false);
    screenFade->setActive(true);
}

}  // namespace fd
