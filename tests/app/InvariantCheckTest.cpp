// The invariant check beside autoplay runs: the game's own completion, reward and double
// reward pass it; each planted break of a rule fails it with a line that names the rule.
#include <gtest/gtest.h>

#include <functional>

#include "../gameplay/GameplayFixture.h"
#include "app/InvariantCheck.h"
#include "monetisation/AdsIdzcalling.h"

namespace fd::test {
namespace {

struct Watched : Gameplay {
    InvariantCheck check{*engine};
    Watched() : Gameplay(LevelManager::Wheat, LevelManager::Ploughing, "invariant") {
        step();
    }
    GameData& record() { return SaveGameData::instance->gameData; }
    void step(int n = 1) {
        for (int i = 0; i < n && !check.broken(); ++i) {
            engine->runFrame();
            check.afterFrame();
        }
    }
};

TEST(InvariantCheck, TheGamesOwnCompletionAndWatchedDoubleRewardPass) {
    Watched g;
    const int coins = g.record().coins;
    g.gc().LevelCompleted();
    g.step(5);
    ASSERT_TRUE(AdsIdzcalling::instance);
    AdsIdzcalling::instance->RewardEarned();  // the rewarded ad was watched to its end
    g.step(5);
    EXPECT_FALSE(g.check.broken()) << g.check.line();
    EXPECT_EQ(g.record().coins, coins + 3000);
    EXPECT_EQ(g.record().mode1_Level, 2);
}

TEST(InvariantCheck, EachBrokenRuleFailsTheRunAndNamesIt) {
    struct Case {
        const char* name;
        std::function<void(Watched&)> plant;
        const char* says;
    };
    const Case cases[] = {
        {"coins from nowhere", [](Watched& g) { g.record().coins += 7; }, "coins went from"},
        {"a double reward without an ad",
         [](Watched& g) {
             g.gc().LevelCompleted();
             g.step(3);
             g.gc().Doublereward();
         },
         "no price or reward"},
        {"a counter moved with no completion", [](Watched& g) { g.record().mode1_Level = 2; },
         "mode1_Level went from 1 to 2 without a completion"},
        {"a counter moved by two",
         [](Watched& g) {
             g.record().mode1_Level = 3;  // as if a level had been counted behind its back
             g.gc().LevelCompleted();
         },
         "mode1_Level went from 1 to 3 when level 1 was completed"},
        {"a mode opened with no completion", [](Watched& g) { g.record().modeUnlocked = 2; },
         "modeUnlocked went from 1 to 2"},
        {"a rank step with no completion", [](Watched& g) { g.record().rank += 1; },
         "rank went from 1 to 2"},
        {"a level completed twice",
         [](Watched& g) {
             g.gc().LevelCompleted();
             g.step(3);
             // The same level again with no new start in the menu: a restart that counts.
             g.engine->scenes().loadScene(LevelManager::gameplay);
             g.step(3);
             g.gc().LevelCompleted();
         },
         "mode 1 level 1 completed twice"},
        {"a paused tractor that moves",
         [](Watched& g) {
             g.gc().GamePaused();
             g.step(3);
             auto& t = g.at("/Vehicles/Tractor").transform();
             t.setPosition(t.position() + glm::vec3(1.0f, 0, 0));
         },
         "/Vehicles/Tractor moved 1.0 m while the pause panel showed"},
        {"a completion under the pause panel",
         [](Watched& g) {
             // A completion closes a pause that was open; one opened in the same frame
             // would leave both panels up.
             g.step(3);
             g.gc().LevelCompleted();
             g.gc().GamePaused();
         },
         "completed while the pause panel showed"},
    };
    for (const Case& c : cases) {
        Watched g;
        ASSERT_FALSE(g.check.broken()) << c.name << ": " << g.check.line();
        c.plant(g);
        g.step(3);
        EXPECT_TRUE(g.check.broken()) << c.name;
        EXPECT_NE(g.check.line().find(c.says), std::string::npos) << c.name << ": " << g.check.line();
        EXPECT_NE(g.check.line().find(" s of game time: "), std::string::npos) << g.check.line();
    }
}

TEST(InvariantCheck, ABotWithNoHeadwayFor300SecondsIsStuck) {
    Game g("stuck");
    Options o;
    o.scene = LevelManager::mainmenu;
    g.start(o);
    InvariantCheck check(*g.engine);
    Autoplay::Headway h;
    h.mark = 1000000;
    // Headway now and then keeps it going; none for 300 s stops it.
    double until = g.engine->time().unscaledTime() + InvariantCheck::kStuckSeconds + 60;
    while (g.engine->time().unscaledTime() < until) {
        g.engine->runFrame();
        if (g.engine->time().frameCount() % 6000 == 0) ++h.mark;
        check.afterFrame(&h, "walking in circles");
    }
    EXPECT_FALSE(check.broken()) << check.line();
    until = g.engine->time().unscaledTime() + InvariantCheck::kStuckSeconds + 1;
    while (!check.broken() && g.engine->time().unscaledTime() < until) {
        g.engine->runFrame();
        check.afterFrame(&h, "walking in circles");
    }
    EXPECT_NE(check.line().find("stuck: the bot made no headway for 300 s (walking in circles)"),
              std::string::npos)
        << check.line();
}

}  // namespace
}  // namespace fd::test
