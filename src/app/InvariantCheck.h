#pragma once
// Watches a run from outside and says when the saved progress breaks a rule of the game:
//  - a crop's level counter moves by more than one level per completion, or for a level that
//    was not played (PLAY AGAIN's return to 1 of a finished crop excepted);
//  - coins change by anything but the yard's price (or its refund when the level cannot
//    load), a level's reward or the double reward of
//    a rewarded ad that was watched;
//  - modeUnlocked rises other than by finishing the newest mode; rank other than by a
//    completion;
//  - a level completes twice from one start in the menu, or completes under the pause panel;
//  - a vehicle moves while the pause panel shows;
//  - the bot's goal makes no headway for 300 s of game time (stuck).
// The rules are the game's own, written here again from the rules of play rather than read
// from the code they check.
#include <map>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "model/GameData.h"
#include "platform/Engine.h"
#include "platform/Ref.h"

namespace fd {

class GameController;

class InvariantCheck {
  public:
    static constexpr double kStuckSeconds = 300;
    static constexpr float kPausedDrift = 0.3f;  // metres a paused vehicle may settle

    explicit InvariantCheck(eng::Engine& engine) : engine_(engine) {}

    // After each frame. With the bot's headway (and what it is doing, for the message) the
    // stuck rule applies too.
    void afterFrame(const Autoplay::Headway* headway = nullptr, const std::string& doing = {});
    bool broken() const { return !line_.empty(); }
    // One line: which rule, and the game time.
    const std::string& line() const { return line_; }

  private:
    void fail(const std::string& rule);
    void followScenes();
    void checkRecord(const GameData& now, bool completed, bool doubled);
    void checkPause();
    void checkHeadway(const Autoplay::Headway& h, const std::string& doing);

    eng::Engine& engine_;
    std::string line_;
    eng::Scene* scene_ = nullptr;
    int sceneLoads_ = -1;
    std::string sceneName_;
    std::string left_;  // the scene that gave way this frame
    std::optional<GameData> last_;
    // What the level in play allows.
    int mode_ = 1, level_ = 1;
    int price_ = 0;
    bool charged_ = false;     // the yard's price was taken
    bool fromMenu_ = false;    // the level was chosen in the menu, not started in its scene
    int completions_ = 0;      // since the last start in the menu
    bool completedHere_ = false, doubledHere_ = false;
    int rankSteps_ = 0;        // rank steps the completions allow
    eng::Ref<GameController> controller_;
    bool controllerCompleted_ = false;
    std::shared_ptr<int> rewards_ = std::make_shared<int>(0);
    int rewardsSeen_ = 0;
    std::map<const void*, glm::vec3> pausedAt_;
    // Stuck: the best headway and when it was reached.
    int totalCompletions_ = 0;
    std::optional<Autoplay::Headway> best_;
    int bestCompletions_ = 0;
    double headwayAt_ = 0;
};

}  // namespace fd
