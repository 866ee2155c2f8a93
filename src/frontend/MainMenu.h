#pragma once
// The main menu's controller: the coin balance, the choice of mode, the objective of the level
// that mode has reached, the start event and the way to the yard; also the answers to the
// next-level and next-mission requests the gameplay scene leaves behind, and the extras (music
// volume, rating, more games, quitting).
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace eng {
class Button;
class Canvas;
class RectTransform;
class ScrollRect;
class ShineEffect;
class Slider;
class Text;
}  // namespace eng

namespace fd {

class SoundManager;

class MainMenu : public eng::Component {
  public:
    // Texts of the screens, from the scene data.
    std::vector<std::string> modeNames, modeGuidlines;   // per chore: mode / 2 - 1
    std::vector<std::string> levelName, levelGuidlines;  // per crop level: level - 1

    std::vector<eng::Ref<eng::SceneObject>> activeModes, lockedModes;  // per mode: mode - 1
    std::vector<eng::Ref<eng::ShineEffect>> modeShine;
    eng::Ref<eng::RectTransform> activeImage;  // the selection frame
    eng::Ref<eng::Canvas> canvasMain, canvasLevels;
    eng::Ref<eng::SceneObject> levelObjective, modeSelection, loadingPanel;
    eng::Ref<eng::Button> startButton, playButton, againPlayButton;
    eng::Ref<eng::ScrollRect> scrollRect;
    eng::Ref<eng::Slider> progressBar;
    eng::Ref<eng::Text> headingText, buttonText, levelObjectiveText, progressText, coinsText;
    eng::Ref<SoundManager> soundManager;

    // Extras.
    eng::Ref<eng::Slider> musicSlider;
    eng::Ref<eng::SceneObject> rateUsPanel, rateUsButton, feedbackButton, feedbackDialogue,
        moreGames;
    std::vector<eng::Ref<eng::SceneObject>> activeStars;

    void ActivateMode();
    void SelectMode(int number);
    void OpenMode();
    void NewGamePlay();
    void OnClickCloseButton();

    void MusicVolume();
    void OnClickRateUsButton();
    void StarClicked(int starNumber);
    void QuitGame();
    void ShowMessage();
    // Bound for widgets; the game has no store page, web address or mailbox of its own, so
    // these do nothing visible.
    void OpenLink(const std::string& link);
    void SendEmail();
    void ShowBanner();

    int ModeLevelUnlocked(int mode) const;

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<MainMenu>& b);

  protected:
    void onFirstFrame() override;
    void onFrame() override;  // Esc or back steps back
    void onDestroy() override;

  private:
    void InitializeData();
    void IsNextLevel();
    void ModeEnum(int mode);
    void LevelEnum(int level);
    void ModeGlow(int mode);
    void LoadScene(const std::string& scene);
    void ResetScroll();
    void moveFrameTo(int mode);
};

// The start event of a mode at a crop counter: "MOD_1_Lvl_1STRT", or "MOD_2_STRT" for a chore.
std::string startEventName(int mode, int counter);
// A number the way the percentage label shows it: up to seven significant digits.
std::string generalNumber(float v);

}  // namespace fd
