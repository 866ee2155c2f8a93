#pragma once
// The gameplay scene's controller: sets up the chosen mode and level, runs the field task
// flow and ends the level. It learns what the task components did from their events, which
// the scene data binds to its operations (TaskFinished, LevelCompleted, PlayScreenFade).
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
class CropContent;
struct CropRecord;
class Harvest;
class Machine;
class TractorController;
class TrolleyController;
class SwitchSkin;
class RankingSystem;

class GameController : public eng::Component {
  public:
    static inline eng::Ref<GameController> instance;

    // Slots of `vehicles`.
    static constexpr int kTractor = 0, kHarvester = 1, kSpare = 2, kTrolleyTractor = 3;

    // Scene content.
    std::vector<eng::Ref<eng::SceneObject>> vehicles;  // by the slots above
    std::vector<eng::Ref<eng::SceneObject>> allModes;
    eng::Ref<CropContent> crops;  // each crop's levels, machines and arrows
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
    // A chore's instruction while its vehicle is driven; one per chore, by mode / 2 - 1.
    eng::Ref<eng::Text> choreHint;
    std::vector<std::string> choreHints;
    eng::Ref<eng::SceneObject> Double_reward_button;

    // Other components.
    eng::Ref<SoundManager> soundManager;
    eng::Ref<CamManagement> camManagement;
    eng::Ref<Harvest> harvest;
    eng::Ref<TractorController> tractorController;
    eng::Ref<TrolleyController> trolleyController;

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

    // The end of a field task: the machine off, the controls hidden, the overhead view in 1 s.
    void TaskFinished();
    void UpperCam();

    // Objective text of a level for the field panel.
    static const char* objectiveText(int level);

    // Why the driven vehicle is held still: each reason is a named hold on its rigid body
    // (eng::RigidBody::hold), beside the short freeze's own, so it stands while any of them
    // holds and drives again once the last one lets go.
    enum class Hold : unsigned { Pause = 1, Objective = 2 };
    void holdVehicle(Hold why, bool on);
    bool vehicleHeld() const { return holds_ != 0; }
    // The pause panel is up: what only moves for show (the marker's bob) waits for it.
    bool paused() const { return (holds_ & static_cast<unsigned>(Hold::Pause)) != 0; }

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
    void OpenLevel(const CropRecord& crop);
    void ChangeVehicle();
    void LevelStart(const CropRecord& crop);
    const CropRecord* cropRecord() const;
    // The machine of the level being played, if it has one.
    Machine* activeMachine() const;
    void EarnedCoins();
    void ShowPanels();
    eng::Sequence unlockSequence();
    eng::Sequence loadSceneSequence(std::string scene);
    eng::RigidBody* activeVehicleBody() const;
    int drivenVehicleSlot() const;

    int mode_ = 0;
    int level_ = 0;
    bool levelCompletedRan_ = false;
    bool taskFinished_ = false;
    bool leaving_ = false;  // an exit was taken: the scene is on its way out
    bool farmChores() const { return levelTask && levelTask->farmChores; }
    bool isModeFinish() const { return level_ == 5 || farmChores(); }
};

// The analytics event of a completed level.
std::string completionEventName(int mode, int level, bool farmChores);

}  // namespace fd
