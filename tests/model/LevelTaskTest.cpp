// The level's task state in the real gameplay scene: every task component reaches the same
// one, the level completes once however often it is asked, actions stop once the controller is
// gone, and the earned reward reaches the controller through its subscription.
#include <algorithm>

#include "../gameplay/GameplayFixture.h"
#include "fieldwork/FieldCounter.h"
#include "fieldwork/WaterTank.h"
#include "monetisation/AdsIdzcalling.h"
#include "platform/ui/Image.h"

namespace fd {
namespace {

using test::Gameplay;

TEST(LevelTask, EveryTaskComponentOfTheSceneReachesTheControllersTaskState) {
    Gameplay g(1, 1, "task-refs");
    LevelTask* task = g.gc().levelTask.get();
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->connected());
    int counters = 0, tanks = 0;
    g.engine->activeScene()->forEach([&](eng::SceneObject& o) {
        for (auto& c : o.components()) {
            if (auto* f = dynamic_cast<FieldCounter*>(c.get())) {
                ++counters;
                EXPECT_EQ(f->levelTask.get(), task) << o.name;
            }
            if (auto* w = dynamic_cast<WaterTank*>(c.get())) {
                ++tanks;
                EXPECT_EQ(w->levelTask.get(), task) << o.name;
            }
        }
    });
    // Five crops, each with its ploughing pieces, watering pieces and seeder; one harvester.
    EXPECT_GE(counters, 5 * (33 + 4 + 1) + 1);
    EXPECT_EQ(tanks, 5);
}

TEST(LevelTask, TheLevelCompletesOnceHoweverOftenItIsAsked) {
    Gameplay g(1, 3, "task-once");
    GameData& data = SaveGameData::instance->gameData;
    data.mode1_Level = 3;
    int coins = data.coins;
    LevelTask& task = *g.gc().levelTask;
    task.completeLevel();
    task.completeLevel();
    g.gc().LevelCompleted();  // the camera director's way in
    EXPECT_TRUE(task.completed());
    EXPECT_EQ(data.coins, coins + 1500);
    EXPECT_EQ(data.mode1_Level, 4);
    auto events = g.engine->analytics().eventsLogged();
    EXPECT_EQ(std::count(events.begin(), events.end(), "MOD_1_Lvl_3COMPLT"), 1);
}

// Counts what the task asks for, into a counter that outlives it.
struct Recorder : eng::Component, LevelControl {
    int* sink = nullptr;
    void count() { ++*sink; }
    void machineStop() override { count(); }
    void ploughDirection(bool) override { count(); }
    void showControls(bool) override { count(); }
    void showPauseButton(bool) override { count(); }
    void showTaskWidgets() override { count(); }
    void tractorControllable(bool, bool, float) override { count(); }
    void freezeVehicle(bool) override { count(); }
    void playScreenFade() override { count(); }
    void roundCompleteCamera() override { count(); }
    void levelCompleted() override { count(); }
    void showHud(bool) override { count(); }
    eng::SceneObject* afterCollectionSpot(int) override {
        count();
        return nullptr;
    }
    void showSellingWaypoints(int) override { count(); }
};

TEST(LevelTask, ActionsGoNowhereOnceTheControllerIsDestroyed) {
    Gameplay g(1, 1, "task-gone");
    LevelTask& task = *g.gc().levelTask;
    g.engine->types().add<Recorder>("Recorder");
    int calls = 0;
    auto& owner = g.engine->activeScene()->createObject("Recorder").addComponent<Recorder>();
    owner.sink = &calls;
    task.connect(eng::Ref<eng::Component>(&owner), owner, {}, {});
    task.stopMachine();
    EXPECT_EQ(calls, 1);
    owner.object().destroy();
    g.frames(1);
    EXPECT_FALSE(task.connected());
    task.stopMachine();
    task.roundCompleteCamera();
    task.completeLevel();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(task.completed());  // nobody took it: a later controller still can
}

TEST(LevelTask, TheEarnedRewardReachesTheControllerThroughItsSubscription) {
    Gameplay g(2, 1, "task-reward");
    ASSERT_TRUE(AdsIdzcalling::instance);
    int coins = SaveGameData::instance->gameData.coins;
    g.gc().levelTask->completeLevel();
    AdsIdzcalling::instance->RewardEarned();
    EXPECT_EQ(SaveGameData::instance->gameData.coins, coins + 5000);
    EXPECT_EQ(g.gc().coinsEarned->text, "5000");
}

}  // namespace
}  // namespace fd
