/*
 * Runs the yard visited before a level, where the player rents a vehicle or buys seeds. The first
 * frame stores the mode and level, which then decide the price, the texts, the marker and the way
 * the farmer faces. Once the loading bar is full, DisplayInstructions opens the panel, ShopUI
 * reuses it for the offer and ExitObjective acts on its dismissal. A charge stays on record until
 * the yard goes away, so that onFrame can return it if a scene fails to load.
 */
#include "yard/BeforeFarming.h"

#include <fmt/format.h>

#include <cstdlib>

#include "model/LevelManager.h"
#include "model/SaveGameData.h"
#include "model/SavedNumbers.h"
#include "monetisation/AdBreak.h"
#include "platform/Engine.h"
#include "platform/Shown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "settings/SoundManager.h"

namespace fd {

namespace {
const char* const kCropNames[] = {"Wheat", "Rice", "Corn", "Sunflower", "Cotton"};
constexpr const char* kRentTractor = "Rent Out The Tractor For {0} Coins";
}  // namespace

// Whole-number division pairs the modes. A chore with mode 4 costs 500 * 2 = 1000; a crop with
// mode 3 has k = 2, so its tractor costs 1400, seeds 200, harvester 2000 and trolley 1000. Level 3
// has nothing to pay for and costs 0.
int yardPrice(int mode, int level) {
    if (isFarmChore(mode)) return 500 * (mode / 2);
    int k = (mode + 1) / 2;
    switch (level) {
        case 1:
            return 700 * k;
        case 2:
            return 100 * k;
        case 4:
            return 1000 * k;
        case 5:
            return 500 * k;
        default:
            return 0;
    }
}

// Takes its number from yardPrice, as CoinsDeduction does, so the offer and the charge agree.
std::string yardOfferText(int mode, int level) {
    int price = yardPrice(mode, level);
    // fmt::runtime moves the check of the shared format string from compile time to run time, so a
    // mistake in its placeholder would throw here instead of failing the build.
    if (isFarmChore(mode)) return fmt::format(fmt::runtime(kRentTractor), price);
    switch (level) {
        case 1:
            return fmt::format(fmt::runtime(kRentTractor), price);
        case 2: {
            int k = (mode + 1) / 2;
            // Crop modes 1 to 10 give k from 1 to 5, for instance 9 gives 5, Cotton. The range
            // check keeps any other mode from reading outside the array.
            const char* name = k >= 1 && k <= 5 ? kCropNames[k - 1] : "";
            return fmt::format("Buy The {0} Seeds For {1} Coins", name, price);
        }
        case 4:
            return fmt::format("Rent Out The Harvester For {0} Coins", price);
        case 5:
            return fmt::format("Rent Out The Trolley For {0} Coins", price);
        default:
            return {};
    }
}

// Levels without a shop errand, such as 3, get an empty text.
std::string yardInstruction(int mode, int level) {
    if (isFarmChore(mode) || level == 1) return "Go To Vehicle Shop To Rent Out The Tractor";
    switch (level) {
        case 2:
            return "Go To Pesticides Shop To Buy Seeds";
        case 4:
            return "Go To Vehicle Shop To Rent Out Harvester";
        case 5:
            return "Go To Vehicle Shop To Rent Out Trolley Tractor";
        default:
            return {};
    }
}

void BeforeFarming::fields(eng::FieldVisitor& v) {
    v.field("farmer", farmer);
    v.field("tractor", tractor);
    v.field("trolley", trolley);
    v.field("harvester", harvester);
    v.field("pesticideShop", pesticideShop);
    v.field("instructionPanel", instructionPanel);
    v.field("instructionText", instructionText);
    v.field("coinsText", coinsText);
    v.field("pesticidePanel", pesticidePanel);
    v.field("pausePanel", pausePanel);
    v.field("loadingPanel", loadingPanel);
    v.field("loadingBar", loadingBar);
    v.field("joystick", joystick);
    v.field("moveAround", moveAround);
    v.field("waypoints", waypoints);
    v.field("soundManager", soundManager);
}

void BeforeFarming::describe(eng::TypeBuilder<BeforeFarming>& b) {
    // The first string of each op is its registered name, and some are spelled differently from
    // their methods; correcting one changes the name it is looked up by.
    b.op("DiplayInstructions", &BeforeFarming::DisplayInstructions)
        .op("ShopUI", &BeforeFarming::ShopUI)
        .op("ExitObjective", &BeforeFarming::ExitObjective)
        .op("CoinsDeduction", &BeforeFarming::CoinsDeduction)
        .op("ExcecuteScene", &BeforeFarming::ExecuteScene)
        .op("MainMenuScene", &BeforeFarming::MainMenuScene)
        .op("TryAgain", &BeforeFarming::TryAgain)
        .op("Pause", &BeforeFarming::Pause)
        .op("Resume", &BeforeFarming::Resume);
}

void BeforeFarming::onFirstFrame() {
    LoadData();
}

// CoinsDeduction changes the balance only in memory; this save writes it out when the yard goes
// away.
void BeforeFarming::onDestroy() {
    if (SaveGameData::instance) SaveGameData::BinarySaveData(SaveGameData::instance->gameData);
}

// Without a LevelManager the stored mode and level stay as they were.
void BeforeFarming::Mode() {
    if (!LevelManager::instance) return;
    mode_ = LevelManager::instance->mode;
    level_ = LevelManager::instance->level;
    farmChores_ = isFarmChore(mode_);
}

void BeforeFarming::LoadData() {
    // Pause sets the time scale to 0, and neither TryAgain nor MainMenuScene restores it, so a
    // yard reloaded from the pause panel needs it put back here.
    engine().time().setTimeScale(1.0f);
    engine().setAudioPaused(false);
    engine().setEffectsPaused(false);
    setShown(loadingBar, true);
    Mode();
    // The balance is shown without its sign, so -300 reads 300. It is widened first because the
    // lowest 32-bit value has no positive counterpart in 32 bits.
    if (coinsText && SaveGameData::instance)
        coinsText->text = std::to_string(
            std::llabs(static_cast<long long>(SaveGameData::instance->gameData.coins)));
    // Watering has no shop errand, so there is no instruction to write and nothing to face;
    // DisplayInstructions goes straight on to the farm.
    if (cropWatering()) return;
    if (instructionText) instructionText->text = yardInstruction(mode_, level_);
    // The tractor is the default, which covers chores and every level without a line of its own
    // below.
    const eng::Ref<eng::SceneObject>* faces = &tractor;
    if (!farmChores_ && level_ == 2) faces = &pesticideShop;
    if (!farmChores_ && level_ == 4) faces = &harvester;
    if (!farmChores_ && level_ == 5) faces = &trolley;
    if (*faces) FarmerRotation(**faces);
}

void BeforeFarming::FarmerRotation(const eng::SceneObject& destination) {
    if (!farmer) return;
    glm::vec3 to = destination.transform().position() - farmer->transform().position();
    // Two objects on the same spot give no direction, and normalising a zero vector would put
    // invalid numbers into the rotation.
    if (glm::length(to) < 1e-6f) return;
    glm::quat q = eng::lookRotation(glm::normalize(to));
    // Only the turn about the vertical axis.
    farmer->transform().setRotation(glm::normalize(glm::quat(q.w, 0.0f, q.y, 0.0f)));
}

void BeforeFarming::onFrame() {
    // The farm the player paid for could not be loaded: the rent goes back before the yard's
    // save at unload.
    if (charged_ > 0 && engine().scenes().loadsFailed() > failedLoadsAtCharge_) {
        // Clearing charged_ afterwards makes the refund happen once, although the failure count
        // stays above its old value on later frames.
        if (SaveGameData::instance) addSaturated(SaveGameData::instance->gameData.coins, charged_);
        charged_ = 0;
    }
    // Esc or the back button pauses, and resumes when paused; the loading screen hides the
    // pause button but not this.
    if (engine().input().back) {
        if (pausePanel && pausePanel->activeInHierarchy())
            Resume();
        else
            Pause();
    }
    // The refund and pause checks stand above this return because they are still needed after the
    // bar has filled.
    if (startLoaded_) return;
    loadingValue_ += engine().time().deltaTime();
    if (loadingValue_ >= 1.0f) {
        // Set to exactly 1 since DisplayInstructions compares the bar with 1.0f; a sum such as
        // 1.01 must not reach it.
        loadingValue_ = 1.0f;
        startLoaded_ = true;
    }
    if (loadingBar) loadingBar->setValue(loadingValue_);
}

void BeforeFarming::DisplayInstructions() {
    // Does nothing until the bar is full, so an early call is ignored and has to be made again.
    if (!loadingBar || loadingBar->value() != 1.0f) return;
    if (cropWatering()) {
        if (LevelManager::instance) LevelManager::instance->scene = LevelManager::Scene::Gameplay;
        engine().scenes().loadSceneAsync(LevelManager::gameplay);
        return;
    }
    loadingBar->object().setActive(false);
    setShown(instructionPanel, true);
}

// Turns the instruction panel into the shop's offer. The flag set at the end makes ExitObjective
// treat the next dismissal as an answer to the offer rather than the start of the walk.
void BeforeFarming::ShopUI() {
    setShown(joystick, false);
    if (instructionText) instructionText->text = yardOfferText(mode_, level_);
    setShown(instructionPanel, true);
    setShown(moveAround, false);
    if (!farmChores_ && level_ == 2)
        isPestShop_ = true;
    else
        isVehicleShop_ = true;
}

// The same panel closes in three situations. At the vehicle shop the rent is taken and the farm
// loads; at the seed shop another panel opens and no coins are taken here; before any shop the
// marker appears and the joystick returns.
void BeforeFarming::ExitObjective() {
    if (isVehicleShop_) {
        CoinsDeduction();
        setShown(loadingPanel, true);
        // The charge is already made at this point; the scene load is left to the callback given
        // to adBreak.
        startSequence(adBreak([this] { ExecuteScene(); }));
    } else if (isPestShop_) {
        setShown(pesticidePanel, true);
    } else {
        // Index 0 serves chores and levels 1 and 5, index 1 the harvester and index 2 the seed
        // shop. Level 3 keeps -1 and shows no marker.
        int marker = -1;
        if (farmChores_ || level_ == 1 || level_ == 5) marker = 0;
        if (!farmChores_ && level_ == 2) marker = 2;
        if (!farmChores_ && level_ == 4) marker = 1;
        if (marker >= 0 && marker < static_cast<int>(waypoints.size())) {
            setShown(waypoints[marker], true);
            hangOverVehicle(waypoints[marker]);
        }
        setShown(joystick, true);
    }
    setShown(instructionPanel, false);
    setShown(moveAround, true);
    if (soundManager) soundManager->ButtonClickSound();
}

// The vehicle shop's marker stands for the tractor and the trolley alike. It slides along the
// counter (the show vehicles stand in a row along x behind it) to the one the farm hands over,
// so a player knows which of the row is theirs and still walks into the counter to rent it.
void BeforeFarming::hangOverVehicle(eng::Ref<eng::SceneObject>& marker) {
    eng::Ref<eng::SceneObject>* vehicle = nullptr;
    if (farmChores_ || level_ == 1) vehicle = &tractor;
    if (!farmChores_ && level_ == 5) vehicle = &trolley;
    if (!farmChores_ && level_ == 4) vehicle = &harvester;
    // On a seed level no vehicle is chosen, so the marker stays where the scene put it.
    if (!vehicle || !*vehicle || !marker) return;
    glm::vec3 at = marker->transform().position();
    // Only x is taken over: a marker at (10, 1, 5) and a trolley at x = 14 give (14, 1, 5).
    at.x = (*vehicle)->transform().position().x;
    marker->transform().setPosition(at);
}

void BeforeFarming::CoinsDeduction() {
    // Nothing is charged until ShopUI has recorded a shop.
    if (!SaveGameData::instance || (!isVehicleShop_ && !isPestShop_)) return;
    // Both offers cost what the price table says for this mode and level.
    // An edited save may sit near the lowest balance: the debt stops there instead of wrapping.
    int32_t& coins = SaveGameData::instance->gameData.coins;
    const int32_t before = coins;
    addSaturated(coins, -int64_t{yardPrice(mode_, level_)});
    // With a balance of -2147483000 and a price of 1400 only 648 can be taken, so only 648 may be
    // returned. Adding up keeps an earlier charge refundable too.
    charged_ += before - coins;  // what was taken, which stops at the lowest balance
    // Failures from before the charge must not trigger a refund, so onFrame compares against this
    // count.
    failedLoadsAtCharge_ = engine().scenes().loadsFailed();
}

void BeforeFarming::ExecuteScene() {
    // Set before the load because components of the next scene read it on their first frame, as
    // RankingSystem does.
    if (LevelManager::instance) LevelManager::instance->scene = LevelManager::Scene::Gameplay;
    UiPanel();
    engine().scenes().loadSceneAsync(LevelManager::gameplay);
}

// Shared by every way out of the yard, so each shows the loading panel and ends the music.
void BeforeFarming::UiPanel() {
    setShown(loadingPanel, true);
    if (soundManager) {
        soundManager->SelectedSound();
        soundManager->StopMusic();
    }
}

void BeforeFarming::MainMenuScene() {
    if (LevelManager::instance) LevelManager::instance->scene = LevelManager::Scene::MainMenu;
    UiPanel();
    engine().scenes().loadSceneAsync(LevelManager::mainmenu);
}

// Reloads the current scene by its index and leaves LevelManager's scene value alone, since the
// player stays in the yard.
void BeforeFarming::TryAgain() {
    UiPanel();
    if (auto* s = engine().activeScene()) engine().scenes().loadSceneAsync(s->buildIndex());
}

// Stops game time only; the sound manager is still used for the click.
void BeforeFarming::Pause() {
    engine().time().setTimeScale(0.0f);
    setShown(pausePanel, true);
    if (soundManager) soundManager->ButtonClickSound();
}

void BeforeFarming::Resume() {
    engine().time().setTimeScale(1.0f);
    setShown(pausePanel, false);
    if (soundManager) soundManager->ButtonClickSound();
}

}  // namespace fd
