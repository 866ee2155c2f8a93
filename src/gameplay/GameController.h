#pragma once
// The gameplay scene's controller: sets up the chosen mode and level, runs the field task
// flow and ends the level. The task components reach it through the level's task state.
#include <vector>

#include "model/LevelTask.h"
#include "platform/SceneObject.h"

namespace eng {
class Canvas;
class Image;
class Text;
class RigidBody;
}  // namespace eng

namespace fd {

class SoundManager;
class CamManagement;
class Harvest;
class TractorController;
class TrolleyController;
class Seed;
class WaterTank;
class SwitchSkin;
class RankingSystem;

class GameController : public eng::Component, public LevelControl {
  public:
    static inline eng::Ref<GameController> instance;

    // Slots of `vehicles`.
    static constexpr int kTractor = 0, kHarvester = 1, kSpare = 2, kTrolleyTractor = 3;

    // Scene content.
    std::vector<eng::Ref<eng::SceneObject>> vehicles;  // by the slots above
    std::vector<eng::Ref<eng::SceneObject>> allModes;
    std::vector<eng::Ref<eng::SceneObject>> wheatLevels, riceLevels, cornLevels, sunflowerLevels,
        cottonLevels;
    std::vector<eng::Ref<eng::SceneObject>> wheatTool, riceTool, cornTool, sunflowerTool,
        cottonTool;
    std::vector<eng::Ref<eng::SceneObject>> fieldArrows, ploughArrows, sellingWaypoints;
    std::vector<eng::Ref<eng::SceneObject>> grainCollectHarvesterPosition,
        afterCollectionTrolleyPosition;
    eng::Ref<eng::SceneObject> grainCollectHarvester;
    eng::Ref<SwitchSkin> switchSkin;
    eng::Ref<RankingSystem> rankingSystem;

    // The level's task state (doing the task, field entered, chores, progress); on this object.
    eng::Ref<LevelTask> levelTask;

    // User interface.
    eng::Ref<eng::Canvas> canvasHub, canvasPanels;
    eng::Ref<eng::SceneObject> controls, pauseButton, objectiveCompleted, modeCompleted, pausePanel,
        loadingPanel, fieldPanel, steerWheel, rightButton, leftButton, steerIcon, leftRightIcon,
        engineSwitch, switchOn, hand, progressCircle, screenFade, colorSwitch, attachHint;
    eng::Ref<eng::Image> progressFill;
    eng::Ref<eng::Text> progressText, coinsEarned, fieldText;
    eng::Ref<eng::SceneObject> Double_reward_button;

    // Other components.
    eng::Ref<SoundManager> soundManager;
    eng::Ref<CamManagement> camManagement;
    eng::Ref<Harvest> harvest;
    eng::Ref<TractorController> tractorController;
    eng::Ref<TrolleyController> trolleyController;
    std::vector<eng::Ref<Seed>> seeding;
    std::vector<eng::Ref<WaterTank>> waterTank;

    int modeNumber() const { return mode_; }
    bool levelCompletedRan() const { return levelCompletedRan_; }
    int levelNumber() const { return level_; }

    // Set-up and controls.
    void SwitchControl(int control);
    void FieldDirection();
    void HideFieldDirection();
    void PloughDirection(bool state);

    // Field task flow.
    void FieldPanel();
    void CloseFieldUI();
    void MachineStart();
    void MachineStop();

    // Completion, pause and exits.
    void LevelCompleted();
    void SaveDataOnLevelCompleted();
    void GamePaused();
    void GameResumed();
    void NextLevel();
    void NextMission();
    void LoadScene(const std::string& scene);
    void Doublerewardbutton();
    void Doublereward();
    void PlayScreenFade();

    // What the task components ask for, through the task state.
    void machineStop() override { MachineStop(); }
    void ploughDirection(bool shown) override { PloughDirection(shown); }
    void showControls(bool shown) override;
    void showPauseButton(bool shown) override;
    void showTaskWidgets() override;
    void tractorControllable(bool farmer, bool drivable, float drag) override;
    void freezeVehicle(bool frozen) override;
    void playScreenFade() override { PlayScreenFade(); }
    void roundCompleteCamera() override;
    void levelCompleted() override { LevelCompleted(); }
    void showHud(bool shown) override;
    eng::SceneObject* afterCollectionSpot(int crop) override;
    void showSellingWaypoints(int crop) override;

    // Objective text of a level for the field panel.
    static const char* objectiveText(int level);

    // Why the driven vehicle is held still. It stands while any reason holds and drives again
    // once the last one lets go; a short freeze (the hitch's, the field entry's) ends into a
    // hold, not through it.
    enum class Hold : unsigned { Pause = 1, Objective = 2 };
    void holdVehicle(Hold why, bool on);
    bool vehicleHeld() const { return holds_ != 0; }

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<GameController>& b);

  protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

  private:
    unsigned holds_ = 0;
    void InitializeData();
    void Farm();
    void OpenLevel(const std::vector<eng::Ref<eng::SceneObject>>& levelName,
                   const std::vector<eng::Ref<eng::SceneObject>>& toolName,
                   bool isGrainCollectHarvester);
    void ChangeVehicle();
    void LevelStart(const std::vector<eng::Ref<eng::SceneObject>>& modeLevel,
                    const std::vector<eng::Ref<eng::SceneObject>>& tool, int index);
    void LevelStart(const std::vector<eng::Ref<eng::SceneObject>>& modeLevel, int index);
    void StartPloughing();
    void StopPloughing();
    void EarnedCoins();
    void ShowPanels();
    eng::Sequence closeFieldSequence();
    eng::Sequence unlockSequence();
    eng::Sequence loadSceneSequence(std::string scene);
    eng::RigidBody* activeVehicleBody() const;
    int drivenVehicleSlot() const;

    int mode_ = 0;
    int level_ = 0;
    bool levelCompletedRan_ = false;
    bool farmChores() const { return levelTask && levelTask->farmChores; }
    bool isModeFinish() const { return level_ == 5 || farmChores(); }
};

// The analytics event of a completed level.
std::string completionEventName(int mode, int level, bool farmChores);

}  // namespace fd
