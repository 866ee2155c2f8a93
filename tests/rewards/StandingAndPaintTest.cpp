// The player's standing on screen (the rank badge in every scene that shows it) and the
// colour panel, played through the real scenes and their widgets.
#include "../frontend/FrontEndFixture.h"
#include "../gameplay/GameplayFixture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace fd {
namespace {

using test::Gameplay;

// The HUD rank is the saved rank, whatever is played.
TEST(HudRank, ShowsTheSavedRankInEveryMode) {
    GameData rec;
    rec.rank = 7;
    rec.modeUnlocked = 10;
    for (int mode = 1; mode <= 10; ++mode) {
        for (int level : {1, 4}) {
            Gameplay g(rec, mode, level, "hud-rank");
            auto* label = g.engine->activeScene()->find("/HUD/HUD Badge/Rank");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getComponent<eng::Text>()->text, "7")
                << "mode " << mode << " level " << level;
        }
    }
}

struct Standing {
    int unlocked, wheat, rank;
    bool badge;
    const char* sprite;  // "" : whatever the scene data holds
};

// The badge outside the gameplay scene: hidden with nothing earned, else the picture of the
// progress and the rank number.
class BadgeOutsideGameplay : public ::testing::TestWithParam<std::tuple<const char*, Standing>> {
};

TEST_P(BadgeOutsideGameplay, FollowsTheSavedProgress) {
    auto [scene, s] = GetParam();
    test::FrontEnd t("badge");
    t.record().modeUnlocked = s.unlocked;
    t.record().mode1_Level = s.wheat;
    t.record().rank = s.rank;
    LevelManager::instance->mode = LevelManager::Wheat;
    LevelManager::instance->level = LevelManager::Ploughing;
    t.open(scene);
    std::string root = std::string(scene) == LevelManager::mainmenu ? "/Main Canvas" : "/UI";
    std::string badge = root + "/Rank Badge";
    ASSERT_NE(t.engine->activeScene()->find(badge), nullptr) << "no badge in " << scene;
    EXPECT_EQ(t.shown(badge), s.badge);
    EXPECT_EQ(t.text(badge + "/Rank"), std::to_string(s.rank));
    if (*s.sprite) {
        EXPECT_EQ(t.at(badge).getComponent<eng::Image>()->sprite.name, s.sprite);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, BadgeOutsideGameplay,
    ::testing::Combine(::testing::Values(LevelManager::mainmenu, LevelManager::PreFarming),
                       ::testing::Values(Standing{1, 1, 1, false, ""},
                                         Standing{1, 3, 3, true, "sprites/badge_rank.png"},
                                         Standing{1, 5, 5, true, "sprites/badge_harvesting.png"},
                                         Standing{4, 6, 6, true, "sprites/badge_pro.png"},
                                         Standing{9, 6, 12, true, "sprites/badge_master.png"})));

// ---- the colour panel ------------------------------------------------------------------

struct Player {
    Gameplay& g;
    void tap(const std::string& path) {
        auto r = g.engine->ui().screenRect(g.at(path));
        ASSERT_TRUE(r && g.engine->ui().shown(g.at(path))) << path << " is not shown";
        float x = r->x + r->w / 2, y = r->y + r->h / 2;
        g.backend->queue({eng::PointerEvent::Type::Down, 1, x, y});
        g.backend->queue({eng::PointerEvent::Type::Up, 1, x, y});
        g.frames(1);
    }
};

std::string tractorPaint(Gameplay& g) {
    return g.at("/Vehicles/Tractor/Body").getComponent<eng::Renderer>()->material().name;
}

// A chore has no level of its own: the level left over from the menu (the selling level
// last played, say) changes nothing about painting the tractor.
TEST(Paint, ChoresPaintTheTractorWhateverLevelTheMenuLeft) {
    for (int mode : {6, 8, 10}) {
        for (int leftOver : {1, 4, 5}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " after level " +
                         std::to_string(leftOver));
            Gameplay g(mode, leftOver, "paint-chore");
            g.frames(1);
            Player p{g};
            p.tap("/HUD/Color Switch");
            p.tap("/HUD/Color Switch Panel/Red");
            EXPECT_EQ(tractorPaint(g), "tractor_red");
            p.tap("/HUD/Color Switch Panel/Blue");
            EXPECT_EQ(tractorPaint(g), "tractor_blue");
        }
    }
}

// Fuelling unlocks yellow: the panel offers it in every mode after it, not before.
TEST(Paint, YellowIsOfferedOnceFuellingIsBehindThePlayer) {
    struct Case {
        int mode, level;
        bool yellow;
    };
    for (const Case& c : {Case{3, 1, false}, Case{5, 2, false}, Case{6, 1, false},
                          Case{7, 1, true}, Case{8, 2, true}, Case{9, 4, true},
                          Case{10, 1, true}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        Gameplay g(c.mode, c.level, "yellow");
        g.frames(1);
        EXPECT_EQ(g.engine->ui().shown(g.at("/HUD/Color Switch Panel/Yellow")), c.yellow);
        if (!c.yellow || c.level != 1) continue;  // (washing keeps its dirt until washed)
        Player{g}.tap("/HUD/Color Switch Panel/Yellow");
        EXPECT_EQ(tractorPaint(g), "tractor_yellow");
    }
}

}  // namespace
}  // namespace fd
