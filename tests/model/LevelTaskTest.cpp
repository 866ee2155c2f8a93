// The level's task state in the real gameplay scene: every task component reaches the same
// one, the level completes once however often it is asked, a finished task's binding goes
// nowhere once the controller is gone, and the earned reward reaches the controller through
// its subscription.
#include <algorithm>

#include "../gameplay/GameplayFixture.h"
#include "fieldwork/FieldCounter.h"
#include "fieldwork/WaterTank.h"
#include "gameplay/CamManagement.h"
#include "monetisation/AdsIdzcalling.h"
#include "platform/ui/Image.h"

namespace fd {
namespace {

using test::Gameplay;

TEST(LevelTask, EveryTaskComponentOfTheSceneReachesTheControllersTaskState) {
    Gameplay g(1, 1, "task-refs");
    LevelTask* task = g.gc().levelTask.get();
    ASSERT_NE(task, nullptr);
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
    // The camera director's binding twice, then the controller's own operation.
    ASSERT_TRUE(g.gc().camManagement);
    g.gc().camManagement->callOperation("LevelDone");
    g.gc().camManagement->callOperation("LevelDone");
    g.gc().LevelCompleted();
    EXPECT_TRUE(g.gc().levelCompletedRan());
    EXPECT_EQ(data.coins, coins + 1500);
    EXPECT_EQ(data.mode1_Level, 4);
    auto events = g.engine->analytics().eventsLogged();
    EXPECT_EQ(std::count(events.begin(), events.end(), "MOD_1_Lvl_3COMPLT"), 1);
}

TEST(LevelTask, AFinishedTaskGoesNowhereOnceTheControllerIsDestroyed) {
    Gameplay g(1, 1, "task-gone");
    FieldCounter* piece = nullptr;
    g.engine->activeScene()->forEach([&](eng::SceneObject& o) {
        if (!piece) piece = o.getComponent<FieldCounter>();
    });
    ASSERT_NE(piece, nullptr);
    ASSERT_FALSE(piece->onFinished.empty());
    g.gc().object().destroy();
    g.frames(1);
    g.log->clear();
    eng::invokeBindings(piece->onFinished);
    g.frames(90);
    EXPECT_TRUE(g.log->errors().empty()) << ::testing::PrintToString(g.log->errors());
}

TEST(LevelTask, TheEarnedRewardReachesTheControllerThroughItsSubscription) {
    Gameplay g(2, 1, "task-reward");
    ASSERT_TRUE(AdsIdzcalling::instance);
    int coins = SaveGameData::instance->gameData.coins;
    g.gc().LevelCompleted();
    AdsIdzcalling::instance->RewardEarned();
    EXPECT_EQ(SaveGameData::instance->gameData.coins, coins + 5000);
    EXPECT_EQ(g.gc().coinsEarned->text, "5000");
}

}  // namespace
}  // namespace fd
