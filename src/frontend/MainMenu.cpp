// Mode and level selection: the screens, the objective panel and the way to the yard.
#include "frontend/MainMenu.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frontend/ScrollRectOnItem.h"
#include "model/LevelManager.h"
#include "model/SaveGameData.h"
#include "monetisation/AdBreak.h"
#include "monetisation/AnalyticsInitialization.h"
#include "platform/Engine.h"
#include "platform/Shown.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ShineEffect.h"
#include "platform/ui/Slider.h"
#include "settings/SoundManager.h"

namespace fd {

namespace {
// A level counter of kCropLevels + 1, that is 6, means all levels are done. LevelEnum and OpenMode
// write the last level as a plain 5, so they must change together with this.
constexpr int kCropLevels = 5;

void setText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
// An index outside the list yields a shared empty string, so callers may pass a computed index
// unchecked and get blank text. The result is a reference into the list and lasts only as long as
// the list is unchanged.
const std::string& entry(const std::vector<std::string>& list, int i) {
    static const std::string none;
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : none;
}
// Points into the live save, so writes through it change the save itself. It is null when there is
// no SaveGameData, which callers have to check.
GameData* record() {
    return SaveGameData::instance ? &SaveGameData::instance->gameData : nullptr;
}
}  // namespace

// The counter is used only for modes that are not farm chores: such a mode 1 with counter 3 gives
// "MOD_1_Lvl_3STRT".
std::string startEventName(int mode, int counter) {
    if (isFarmChore(mode)) return fmt::format("MOD_{}_STRT", mode);
    return fmt::format("MOD_{}_Lvl_{}STRT", mode, counter);
}

std::string generalNumber(float v) {
    return fmt::format("{:.7g}", v);
}

void MainMenu::fields(eng::FieldVisitor& v) {
    v.field("modeNames", modeNames);
    v.field("modeGuidlines", modeGuidlines);
    v.field("levelName", levelName);
    v.field("levelGuidlines", levelGuidlines);
    v.field("activeModes", activeModes);
    v.field("lockedModes", lockedModes);
    v.field("modeShine", modeShine);
    v.field("activeImage", activeImage);
    v.field("canvasMain", canvasMain);
    v.field("canvasLevels", canvasLevels);
    v.field("levelObjective", levelObjective);
    v.field("modeSelection", modeSelection);
    v.field("startButton", startButton);
    v.field("playButton", playButton);
    v.field("againPlayButton", againPlayButton);
    v.field("scrollRect", scrollRect);
    v.field("progressBar", progressBar);
    v.field("headingText", headingText);
    v.field("buttonText", buttonText);
    v.field("levelObjectiveText", levelObjectiveText);
    v.field("progressText", progressText);
    v.field("coinsText", coinsText);
    v.field("loadingPanel", loadingPanel);
    v.field("soundManager", soundManager);
    v.field("musicSlider", musicSlider);
    v.field("rateUsPanel", rateUsPanel);
    v.field("activeStars", activeStars);
    v.field("rateUsButton", rateUsButton);
    v.field("feedbackButton", feedbackButton);
    v.field("feedbackDialogue", feedbackDialogue);
    v.field("moreGames", moreGames);
}

void MainMenu::describe(eng::TypeBuilder<MainMenu>& b) {
    b.op("ActivateMode", &MainMenu::ActivateMode)
        .op("SelectMode", &MainMenu::SelectMode)
        .op("OpenMode", &MainMenu::OpenMode)
        .op("NewGamePlay", &MainMenu::NewGamePlay)
        .op("OnClickCloseButton", &MainMenu::OnClickCloseButton)
        .op("MusicVolume", &MainMenu::MusicVolume)
        .op("OnClickRateUsButton", &MainMenu::OnClickRateUsButton)
        .op("StarClicked", &MainMenu::StarClicked)
        .op("QuitGame", &MainMenu::QuitGame)
        .op("ShowMessage", &MainMenu::ShowMessage)
        .op("OpenLink", &MainMenu::OpenLink)
        .op("SendEmail", &MainMenu::SendEmail)
        .op("ShowBanner", &MainMenu::ShowBanner);
}

void MainMenu::onFirstFrame() {
    InitializeData();
    // Must follow InitializeData: a replayed click can run OpenMode and set the scene to
    // PreFarming, which InitializeData would then overwrite with MainMenu.
    IsNextLevel();
}

void MainMenu::onDestroy() {
    // NewGamePlay changes its counter only in memory; the record is handed over for saving here,
    // as the menu goes away.
    if (auto* g = record()) SaveGameData::BinarySaveData(*g);
}

void MainMenu::InitializeData() {
    // These settings belong to the engine, not the scene, so a pause left on by the previous scene
    // would carry over. They come before the record check to apply even without a save.
    engine().time().setTimeScale(1.0f);
    engine().setAudioPaused(false);
    engine().setEffectsPaused(false);
    if (LevelManager::instance) LevelManager::instance->scene = LevelManager::Scene::MainMenu;
    GameData* g = record();
    if (!g) return;
    // A negative balance shows without its sign; the 64-bit step keeps the lowest int sane.
    setText(coinsText, std::to_string(std::llabs(static_cast<long long>(g->coins))));
    // A hand-edited NaN or infinity would silence or blast the music: it plays as a new save's.
    float volume = std::isfinite(g->musicVolume) ? g->musicVolume : GameData{}.musicVolume;
    if (soundManager) soundManager->SetMusicVolume(volume);
    if (musicSlider) musicSlider->setValue(volume);
}

// Replays the player's clicks after a finished level by running the buttons' bindings. A next
// level presses both start and play; a next mission presses start alone, leaving the player at the
// mode choice.
void MainMenu::IsNextLevel() {
    if (LevelManager::isNextLevel) {
        // ActivateMode reads the flag while these run, so it is cleared only afterwards.
        if (startButton) eng::invokeBindings(startButton->onClick);
        if (playButton) eng::invokeBindings(playButton->onClick);
        LevelManager::isNextLevel = false;
    } else if (LevelManager::isNextMission) {
        if (startButton) eng::invokeBindings(startButton->onClick);
        LevelManager::isNextMission = false;
    }
}

// Returns 1 to 6, where 6 means every crop level is done. A mode for which levelCounter gives null
// falls back to mode1_Level, and a missing save counts as level 1.
int MainMenu::ModeLevelUnlocked(int mode) const {
    GameData* g = record();
    if (!g) return 1;
    int32_t* counter = levelCounter(*g, mode);
    // An edited counter plays as the nearest valid one: level 1, or all levels done. The
    // record keeps what it holds until a level completes.
    return std::clamp(static_cast<int>(counter ? *counter : g->mode1_Level), 1, kCropLevels + 1);
}

// Modes outside 2 to 10 are stored as 1, so the enum never receives an invalid value: 0 and 11
// both select mode 1.
void MainMenu::ModeEnum(int mode) {
    if (!LevelManager::instance) return;
    LevelManager::instance->mode =
        static_cast<LevelManager::Mode>(mode >= 2 && mode <= 10 ? mode : 1);
}

void MainMenu::LevelEnum(int level) {
    if (!LevelManager::instance) return;
    LevelManager::instance->level =
        static_cast<LevelManager::Level>(level >= 2 && level <= 5 ? level : 1);
}

void MainMenu::ModeGlow(int mode) {
    // All are switched off first, so at most one mode glows, and none if the checks below fail.
    for (auto& s : modeShine)
        if (s) s->setEnabled(false);
    // A mode outside 1..10 (a foreign save's modeUnlocked of 0, say) lights nothing.
    int total = LevelManager::instance ? LevelManager::instance->totalMode : 10;
    if (mode >= 1 && mode <= total && mode <= static_cast<int>(modeShine.size()) &&
        modeShine[mode - 1])
        modeShine[mode - 1]->setEnabled(true);
}

void MainMenu::moveFrameTo(int mode) {
    if (mode < 1 || mode > static_cast<int>(activeModes.size()) || !activeModes[mode - 1] ||
        !activeImage)
        return;
    activeImage->object().transform().setParent(&activeModes[mode - 1]->transform(), false);
    // Anchors at the middle of the new parent with a zero offset centre the frame on the tile,
    // whatever its offset was under the old one.
    activeImage->anchorMin = activeImage->anchorMax = glm::vec2(0.5f);
    activeImage->anchoredPosition = glm::vec2(0.0f);
}

void MainMenu::ActivateMode() {
    GameData* g = record();
    int total = LevelManager::instance ? LevelManager::instance->totalMode : 10;
    // An edited modeUnlocked plays as the nearest valid one: Wheat at least, all at most.
    int unlocked = std::clamp(g ? static_cast<int>(g->modeUnlocked) : 1, 1, total);
    // Going on to a next level keeps the mode just played; otherwise the newest unlocked mode is
    // selected.
    int m = LevelManager::isNextLevel && LevelManager::instance ? LevelManager::instance->mode
                                                                : unlocked;
    // With 3 unlocked, tiles 0 to 2 are opened. Later tiles are not touched and keep the state the
    // scene gave them.
    for (int k = 0; k < static_cast<int>(activeModes.size()) && k < unlocked; ++k) {
        setShown(activeModes[k], true);
        if (k < static_cast<int>(lockedModes.size())) setShown(lockedModes[k], false);
    }
    ModeEnum(m);
    ModeGlow(m);
    // For m outside 1..10 the frame stays where it is.
    if (m >= 1 && m <= total) moveFrameTo(m);
    // Comes after the frame has moved, because the list is centred on the frame; earlier it would
    // scroll to the previous tile.
    if (ScrollRectOnItem::instance && activeImage)
        ScrollRectOnItem::instance->CenterOnItem(*activeImage);
}

void MainMenu::SelectMode(int number) {
    moveFrameTo(number);
    ModeEnum(number);
    ModeGlow(number);
}

// One button, two steps: the first press opens the objective panel, the second starts the game.
// The panel's visibility is the only record of which step is due, so it is tested before anything
// is shown.
void MainMenu::OpenMode() {
    int m = LevelManager::instance ? static_cast<int>(LevelManager::instance->mode) : 1;
    int c = ModeLevelUnlocked(m);
    if (levelObjective && levelObjective->activeInHierarchy()) {
        setShown(modeSelection, false);
        if (soundManager) soundManager->SelectedSound();
        if (LevelManager::instance) LevelManager::instance->scene = LevelManager::Scene::PreFarming;
        logAnalyticsEvent(engine(), startEventName(m, c));
        LoadScene(LevelManager::PreFarming);
        return;
    }
    setShown(scrollRect, false);
    setShown(levelObjective, true);
    setText(buttonText, "PLAY");
    if (isFarmChore(m)) {
        // Mode 2 maps to entry 0, mode 4 to entry 1 and mode 10 to entry 4. This branch returns
        // without calling LevelEnum, so the stored level stays as it was.
        setText(headingText, entry(modeNames, m / 2 - 1));
        setText(levelObjectiveText, entry(modeGuidlines, m / 2 - 1));
        return;
    }
    setShown(progressBar, true);
    if (c > kCropLevels) {
        setText(levelObjectiveText, "You Have Succesfully Completed All The Levels");
        setText(headingText, "LEVELS COMPLETED");
        if (progressBar) progressBar->setValue(1.0f);
        // Play gives way to play-again here; OnClickCloseButton swaps them back, or the next mode
        // opened would lack its play button.
        setShown(playButton, false);
        setShown(againPlayButton, true);
        LevelEnum(5);
    } else {
        // Each pass overwrites the last, so the final one counts. With c = 3 the texts come from
        // entry 2, the level is 3 and the bar stands at 2 / 5, shown as "40%": the levels
        // finished, not the one about to start.
        for (int j = 0; j < kCropLevels && j < c; ++j) {
            setText(levelObjectiveText, entry(levelGuidlines, j));
            setText(headingText, entry(levelName, j));
            if (progressBar) progressBar->setValue(static_cast<float>(j) / kCropLevels);
            LevelEnum(j + 1);
        }
    }
    // Read back from the bar, so text and bar agree in both branches; without a bar the text is
    // "0%".
    float value = progressBar ? progressBar->value() : 0.0f;
    setText(progressText, generalNumber(value * 100.0f) + "%");
}

// Restarts a crop from level 1 and repaints the open panel to match. The panel stays visible, so
// the next OpenMode call starts the game and reads the reset counter.
void MainMenu::NewGamePlay() {
    int m = LevelManager::instance ? static_cast<int>(LevelManager::instance->mode) : 0;
    if (GameData* g = record(); g && !isFarmChore(m))
        if (int32_t* counter = levelCounter(*g, m)) *counter = 1;
    setText(levelObjectiveText, entry(levelGuidlines, 0));
    setText(headingText, entry(levelName, 0));
    if (progressBar) progressBar->setValue(0.0f);
    setText(progressText, "0%");
    LevelEnum(1);
}

void MainMenu::OnClickCloseButton() {
    // With the panel open, closing only returns to the mode list, undoing what OpenMode changed.
    // Otherwise it leaves the level canvas for the main one.
    if (levelObjective && levelObjective->activeInHierarchy()) {
        setShown(levelObjective, false);
        setShown(progressBar, false);
        setShown(againPlayButton, false);
        setShown(playButton, true);
        setText(headingText, "MODE SELECTION");
        setText(buttonText, "SELECT");
        setShown(scrollRect, true);
        ResetScroll();
        return;
    }
    if (canvasLevels) canvasLevels->setEnabled(false);
    if (canvasMain) canvasMain->setEnabled(true);
}

void MainMenu::ResetScroll() {
    if (!scrollRect) return;
    glm::vec2 n = scrollRect->normalizedPosition();
    // Modes 1 and 2 keep this shift, which takes any position from 0 to 1 below 0, past the start
    // of the list. From mode 3 on it is replaced: mode 3 gives 0.3, mode 10 gives 1.
    n.x -= 1.5f;
    int m = LevelManager::instance ? static_cast<int>(LevelManager::instance->mode) : 1;
    if (m >= 3) n.x = m * 0.1f;
    scrollRect->setNormalizedPosition(n);
}

void MainMenu::LoadScene(const std::string& scene) {
    if (soundManager) soundManager->SetMusicVolume(0.0f);
    setShown(loadingPanel, true);
    // The scene name is captured by value because the callback may run after this function has
    // returned, when the reference parameter could dangle.
    startSequence(adBreak([this, scene] { engine().scenes().loadSceneAsync(scene); }));
}

}  // namespace fd
