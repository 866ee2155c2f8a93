/*
 * Puts the RankingSystem through its two settings, gameplay and menu. In gameplay each row opens
 * one mode and level, calls BadgeUnlocked once and compares the panel, the picture and the saved
 * rank with the row. In the menu a badge is built by hand on a bare object and must take its look
 * from the save. Both read SaveGameData's single record, directly or through the component.
 */
#include "../gameplay/GameplayFixture.h"
#include "platform/ui/Image.h"
#include "rewards/RankingSystem.h"

namespace fd {
namespace {

// Badge and rank are separate results: a row may show a badge and still leave the rank alone, as
// {1, 5} does with a rankStep of 0.
struct Award {
    int mode, level;
    const char* sprite;  // on the unlocked panel, or "" for no award
    int rankStep;
};

class Awards : public ::testing::TestWithParam<Award> {};

TEST_P(Awards, EachCompletionGivesItsBadgeOrRankStep) {
    const Award& a = GetParam();
    test::Gameplay g(a.mode, a.level, "award");
    g.frames(1);
    auto& ranking = *g.at("/GameController").getComponent<RankingSystem>();
    // Taken before the call, since BadgeUnlocked may raise the rank: for {1, 1} the saved rank
    // must end one above this value.
    int rank = SaveGameData::instance->gameData.rank;
    ranking.BadgeUnlocked();
    bool awarded = *a.sprite != '\0';
    EXPECT_EQ(ranking.badgeUnlocked(), awarded);
    EXPECT_EQ(g.at("/Panels/Badge Unlocked Panel").activeSelf(), awarded);
    // Without an award the picture is not compared; the hidden panel and the unchanged rank are
    // the whole expectation.
    if (awarded) {
        EXPECT_EQ(ranking.levelCompleteBadge->sprite.name, a.sprite);
    }
    EXPECT_EQ(SaveGameData::instance->gameData.rank, rank + a.rankStep);
}

INSTANTIATE_TEST_SUITE_P(Table, Awards,
                         ::testing::Values(Award{2, 1, "sprites/badge_livestock.png", 0},
                                           Award{4, 3, "sprites/badge_innovative.png", 0},
                                           Award{6, 1, "", 0}, Award{8, 2, "", 0},
                                           Award{10, 5, "", 0},
                                           Award{1, 5, "sprites/badge_novice.png", 0},
                                           Award{3, 5, "sprites/badge_pro.png", 0},
                                           Award{5, 5, "sprites/badge_trader.png", 0},
                                           Award{7, 5, "sprites/badge_master.png", 0},
                                           Award{9, 5, "", 0},
                                           Award{1, 1, "sprites/badge_rank.png", 1},
                                           Award{9, 3, "sprites/badge_rank.png", 1},
                                           Award{5, 4, "sprites/badge_harvesting.png", 0}));

TEST(Awards, OutsideGameplayTheHudFollowsTheSavedProgress) {
    test::Game g("hud-menu");
    g.start();
    ASSERT_TRUE(g.runUntilScene(LevelManager::mainmenu));
    auto& o = g.engine->activeScene()->createObject("Badge");
    auto& hudImage = o.addComponent<eng::Image>();
    auto& hudText = o.addComponent<eng::Text>();
    auto& r = o.addComponent<RankingSystem>();
    // The badge to hide is the very object that carries the component, yet the rank label is still
    // expected to be filled in.
    r.hudBadge = &o;
    r.hudImage = &hudImage;
    r.hudRankText = &hudText;
    r.rankSprite = {"rank"};
    g.frames(1);
    EXPECT_FALSE(o.activeSelf());  // a new record: nothing earned yet
    EXPECT_EQ(hudText.text, "1");
}

}  // namespace
}  // namespace fd
