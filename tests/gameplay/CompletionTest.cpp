/*
 * Ends levels on the gameplay scene and checks what that pays, saves, logs and shows, along with
 * pausing, leaving for the menu, vehicle colours and the HUD badge. The completion tests build a
 * Gameplay for a mode and level, call the controller's LevelCompleted directly instead of playing
 * the level, and step time to follow the panels that come after. The record is reached through the
 * global SaveGameData::instance, so a test that needs certain progress writes it after the
 * Gameplay is built and before the level ends.
 */
#include <algorithm>

#include "GameplayFixture.h"
#include "model/RecordStore.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "rewards/RankingSystem.h"
#include "rewards/SwitchSkin.h"

namespace fd {
namespace {

using test::Gameplay;

// One row of the completion table: the record before the level ends and what has to follow.
// counterAfter matters only where levelCounter finds a counter for the mode.
struct Case {
    int mode, level;
    GameData before;
    int coins;  // added
    const char* event;
    int counterAfter, unlockedAfter;
};

// Everything but these two values keeps the GameData defaults. Where levelCounter gives null for
// the mode, counter is ignored.
GameData record(int unlocked, int counter, int mode) {
    GameData g;
    g.modeUnlocked = unlocked;
    if (int32_t* c = levelCounter(g, mode)) *c = counter;
    return g;
}

class Completion : public ::testing::TestWithParam<Case> {};

TEST_P(Completion, PaysAdvancesAndLogs) {
    const Case& c = GetParam();
    Gameplay g(c.mode, c.level, "complete");
    // Replaces the record the game started with, so that paying and unlocking work from the row's
    // values.
    SaveGameData::instance->gameData = c.before;
    int coins = c.before.coins;
    g.gc().LevelCompleted();
    // A reference, so the checks read the live record as LevelCompleted left it.
    GameData& after = SaveGameData::instance->gameData;
    EXPECT_EQ(after.coins, coins + c.coins);
    // The label gives what this level paid, not the player's total.
    EXPECT_EQ(g.gc().coinsEarned->text, std::to_string(c.coins));
    if (int32_t* counter = levelCounter(after, c.mode)) {
        EXPECT_EQ(*counter, c.counterAfter);
    }
    EXPECT_EQ(after.modeUnlocked, c.unlockedAfter);
    EXPECT_EQ(g.engine->analytics().eventsLogged().back(), c.event);
    EXPECT_FALSE(g.gc().canvasHub->enabled());
    EXPECT_TRUE(g.gc().canvasPanels->enabled());
}

// Finishing level 3 of mode 1 moves its counter from 3 to 4 and opens nothing; finishing level 5
// moves it to 6 and raises modeUnlocked from 1 to 2. The two rows of mode 2 differ only in the
// record: 2 becomes 3, but 3 stays 3. Mode 10 leaves modeUnlocked at 10.
INSTANTIATE_TEST_SUITE_P(
    Table, Completion,
    ::testing::Values(Case{1, 3, record(1, 3, 1), 1500, "MOD_1_Lvl_3COMPLT", 4, 1},
                      Case{1, 5, record(1, 5, 1), 2500, "MOD_1END_Lvl_5COMPLT", 6, 2},
                      Case{5, 5, record(5, 5, 5), 2500, "MOD_5END_Lvl_5COMPLT", 6, 6},
                      Case{3, 2, record(4, 2, 3), 1500, "MOD_3_Lvl_2COMPLT", 3, 4},
                      Case{2, 1, record(3, 1, 2), 2500, "MOD_2COMPLT", 0, 3},
                      Case{2, 1, record(2, 1, 2), 2500, "MOD_2COMPLT", 0, 3},
                      Case{10, 1, record(10, 1, 10), 2500, "MOD_10COMPLT", 0, 10},
                      // A finished mode replayed opens nothing.
                      Case{1, 5, record(3, 5, 1), 2500, "MOD_1END_Lvl_5COMPLT", 6, 3}));

TEST(CompletionPanels, CropLevelScalesInTheObjectivePanelAfterTheRankPanel) {
    Gameplay g(1, 1, "panels");
    g.gc().LevelCompleted();
    // A rank step: the badge panel shows for 3 s first.
    EXPECT_TRUE(g.shown("/Panels/Badge Unlocked Panel"));
    EXPECT_EQ(g.at("/Panels/Badge Unlocked Panel/Rank Text").getComponent<eng::Text>()->text, "1");
    EXPECT_EQ(g.at("/Panels/Badge Unlocked Panel/Badge Name").getComponent<eng::Text>()->text,
              "Rank Up");
    // The saved rank is already 2 while the panel still reads 1: the record does not wait for the
    // panels.
    EXPECT_EQ(SaveGameData::instance->gameData.rank, 2);
    EXPECT_FALSE(g.at("/Panels/Objective Completed").activeSelf());
    // Just past the badge's 3 s. The objective panel is then active but may still be growing;
    // another 0.55 s brings it to full scale.
    g.seconds(3.05);
    EXPECT_TRUE(g.shown("/Panels/Objective Completed"));
    EXPECT_FALSE(g.at("/Panels/Mode Completed").activeSelf());
    g.seconds(0.55);
    EXPECT_NEAR(g.at("/Panels/Objective Completed").transform().localScale.x, 1.0f, 1e-4f);
    EXPECT_TRUE(g.shown("/Panels/Reward Strip Holder/Reward Strip/Double Reward"));
}

// With no badge to wait for, a single frame is enough for the mode panel to appear.
TEST(CompletionPanels, CottonSellingHasNoBadgeAndShowsTheModePanelAtOnce) {
    Gameplay g(9, 5, "cotton");
    g.gc().LevelCompleted();
    g.frames(1);
    EXPECT_FALSE(g.at("/Panels/Badge Unlocked Panel").activeSelf());
    EXPECT_TRUE(g.shown("/Panels/Mode Completed"));
}

TEST(CompletionPanels, WoodsUnlocksBlueAfterItsBadge) {
    Gameplay g(4, 1, "woods");
    g.gc().LevelCompleted();
    EXPECT_TRUE(g.shown("/Panels/Badge Unlocked Panel"));  // innovative
    EXPECT_EQ(g.at("/Panels/Badge Unlocked Panel/Badge Name").getComponent<eng::Text>()->text,
              "Innovative");
    // no rank number under a badge that is not a rank step
    EXPECT_EQ(g.at("/Panels/Badge Unlocked Panel/Rank Text").getComponent<eng::Text>()->text, "");
    EXPECT_FALSE(g.at("/Panels/Skin Unlocked Panel").activeSelf());
    g.seconds(3.05);
    EXPECT_TRUE(g.shown("/Panels/Skin Unlocked Panel/Tractor Display/Tractor B"));
    EXPECT_FALSE(g.at("/Panels/Mode Completed").activeSelf());
    g.seconds(4.0);
    EXPECT_TRUE(g.shown("/Panels/Mode Completed"));
    EXPECT_EQ(SaveGameData::instance->gameData.rank, 1);
}

// From the end of the level to the last panel at full size, only one panel shows at a time:
// a panel growing in over the award's reads as its buttons drawn inside the award panel.
TEST(CompletionPanels, OnePanelAtATime) {
    struct Run {
        int mode, level;
        const char* last;
    };
    for (Run r : {Run{1, 1, "/Panels/Objective Completed"}, Run{4, 1, "/Panels/Mode Completed"}}) {
        SCOPED_TRACE(r.last);
        Gameplay g(r.mode, r.level, "one-panel");
        g.gc().LevelCompleted();
        const char* panels[] = {"/Panels/Badge Unlocked Panel", "/Panels/Skin Unlocked Panel",
                                "/Panels/Objective Completed", "/Panels/Mode Completed"};
        int most = 0;
        // Nine seconds at 60 frames each outlast the longer chain of badge, skin and mode panel.
        // Looking at every frame catches an overlap that lasts for only one.
        for (int i = 0; i < 60 * 9; ++i) {
            g.frames(1);
            int n = 0;
            for (const char* p : panels) n += g.shown(p);
            most = std::max(most, n);
        }
        // Exactly 1 also fails a run in which no panel ever showed; a gap between two panels is
        // allowed.
        EXPECT_EQ(most, 1);
        EXPECT_TRUE(g.shown(r.last));
    }
}

// Mode 2 pays 2500 and the doubling adds 2500 more, so the record gains 5000 in all and the label
// shows the sum, not the second half.
TEST(DoubleReward, AddsTheSameAgainOnceAndHidesTheButton) {
    Gameplay g(2, 1, "double");
    int before = SaveGameData::instance->gameData.coins;
    g.gc().LevelCompleted();
    g.gc().Doublereward();
    EXPECT_EQ(SaveGameData::instance->gameData.coins, before + 5000);
    EXPECT_EQ(g.gc().coinsEarned->text, "5000");
    EXPECT_FALSE(g.at("/Panels/Reward Strip Holder/Reward Strip/Double Reward").activeSelf());
}

TEST(Pause, FreezesTheDrivenVehicleAndResumes) {
    Gameplay g(1, 1, "pause");
    auto* tractor = g.at("/Vehicles/Tractor").getComponent<eng::RigidBody>();
    g.gc().GamePaused();
    EXPECT_TRUE(tractor->isKinematic());
    EXPECT_TRUE(g.engine->audioPaused());
    EXPECT_TRUE(g.shown("/Panels/Pause Panel"));
    EXPECT_FALSE(g.gc().canvasHub->enabled());
    // Game time keeps running: the pause holds the vehicle by making its body kinematic, so
    // whatever runs on game time goes on behind the panel.
    EXPECT_EQ(g.engine->time().timeScale(), 1.0f);
    g.gc().GameResumed();
    EXPECT_FALSE(tractor->isKinematic());
    EXPECT_FALSE(g.engine->audioPaused());
    EXPECT_FALSE(g.at("/Panels/Pause Panel").activeSelf());
    EXPECT_TRUE(g.gc().canvasHub->enabled());
}

TEST(Exits, LeavingSavesTheRecordAndAskesTheMenuForTheNextLevel) {
    Gameplay g(1, 2, "exit");
    SaveGameData::instance->gameData.mode1_Level = 2;  // the menu offered seeding
    g.gc().LevelCompleted();
    std::string why;
    EXPECT_EQ(loadRecordFile(g.dir / "GameData", &why)->mode1_Level, 3) << "saved at completion";
    // The flag is static and outlives the game. Cleared here, it can only be true below because
    // NextLevel set it; it is cleared again at the end so that later tests do not inherit it.
    LevelManager::isNextLevel = false;
    g.gc().NextLevel();
    EXPECT_TRUE(LevelManager::isNextLevel);
    EXPECT_TRUE(g.shown("/Panels/Loading Panel"));
    ASSERT_TRUE(g.runUntilScene(LevelManager::mainmenu, 3));
    // Read again after the scene change: leaving must not write older progress over what
    // completion saved.
    EXPECT_EQ(loadRecordFile(g.dir / "GameData", &why)->mode1_Level, 3);
    LevelManager::isNextLevel = false;
}

struct Paint {
    int mode, level;
    const char* tractor;    // material of the tractor body, or "" for the scene's own
    const char* harvester;  // material of the harvester body
};

class Paints : public ::testing::TestWithParam<Paint> {};

TEST_P(Paints, TheModeColourAtLevelStart) {
    const Paint& p = GetParam();
    Gameplay g(p.mode, p.level, "paint");
    g.frames(1);
    EXPECT_EQ(g.at("/Vehicles/Tractor/Body").getComponent<eng::Renderer>()->material().name,
              p.tractor);
    EXPECT_EQ(g.at("/Vehicles/Harvester/Body").getComponent<eng::Renderer>()->material().name,
              p.harvester);
}

// Tractor and harvester are checked apart, as their colours can differ: mode 5 level 4 has a blue
// harvester beside a green tractor.
INSTANTIATE_TEST_SUITE_P(Table, Paints,
                         // Washing's yellow is under the dirt until the wash (Washing tests).
                         ::testing::Values(Paint{3, 1, "tractor_red", "harvester_green"},
                                           Paint{8, 1, "tractor_dirty", "harvester_green"},
                                           Paint{5, 4, "tractor_green", "harvester_blue"},
                                           Paint{1, 2, "tractor_green", "harvester_green"}));

// Two cases: on mode 5 level 5 ChangeSkin leaves the material as it was, and on mode 3 level 2 the
// lower-case "red" does not count as "Red" and ends in green.
TEST(Paints, SellingChangesNothingAndLowerCaseNamesPaintGreen) {
    Gameplay g(5, 5, "paint-sell");
    auto& skin = *g.at("/GameController").getComponent<SwitchSkin>();
    auto* body = g.at("/Vehicles/Tractor/Body").getComponent<eng::Renderer>();
    std::string before = body->material().name;
    skin.ChangeSkin("Red");
    EXPECT_EQ(body->material().name, before);
    Gameplay h(3, 2, "paint-lower");
    auto& skin2 = *h.at("/GameController").getComponent<SwitchSkin>();
    skin2.ChangeSkin("red");
    EXPECT_EQ(h.at("/Vehicles/Tractor/Body").getComponent<eng::Renderer>()->material().name,
              "tractor_green");
}

TEST(ColourPanel, ShownFromRiceAndBlueFromCorn) {
    for (auto [mode, panel, blue] :
         {std::tuple{1, false, false}, {3, true, false}, {5, true, true}}) {
        Gameplay g(mode, 1, "colours");
        g.frames(1);
        EXPECT_EQ(g.at("/HUD/Color Switch Panel").activeSelf(), panel) << mode;
        // activeSelf reads the button's own flag, so a hidden panel cannot pass for a hidden Blue.
        EXPECT_EQ(g.at("/HUD/Color Switch Panel/Blue").activeSelf(), blue) << mode;
    }
}

struct Hud {
    int mode, level;
    bool badgeShown;
    const char* sprite;
};

class HudBadge : public ::testing::TestWithParam<Hud> {};

// The sprite is checked even when the badge is hidden, so a row needs the right name in both
// cases.
TEST_P(HudBadge, InTheGameplaySceneFollowsTheLevelOrMode) {
    Gameplay g(GetParam().mode, GetParam().level, "hud");
    g.frames(1);
    EXPECT_EQ(g.at("/HUD/HUD Badge").activeSelf(), GetParam().badgeShown);
    EXPECT_EQ(g.at("/HUD/HUD Badge").getComponent<eng::Image>()->sprite.name, GetParam().sprite);
}

// The first two rows share mode 1 and differ by level: hidden with the rank sprite at level 1,
// shown with the harvesting one at level 5.
INSTANTIATE_TEST_SUITE_P(Table, HudBadge,
                         ::testing::Values(Hud{1, 1, false, "sprites/badge_rank.png"},
                                           Hud{1, 5, true, "sprites/badge_harvesting.png"},
                                           Hud{6, 1, true, "sprites/badge_pro.png"},
                                           Hud{9, 2, true, "sprites/badge_master.png"},
                                           Hud{2, 1, true, "sprites/badge_novice.png"}));

}  // namespace
}  // namespace fd
