// Every panel's buttons by the keyboard alone, on the real scenes: the arrow keys and Tab
// move the focus among the buttons a finger could press, Enter presses the one in focus,
// and the ring that shows it is drawn round that button.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../frontend/FrontEndFixture.h"
#include "../gameplay/GameplayFixture.h"
#include "gameplay/GameController.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace fd {
namespace {

enum class K { Up, Down, Left, Right, Tab, ShiftTab, Esc, Enter };

void press(test::Game& g, K k) {
    auto& in = g.backend->pendingInput();
    switch (k) {
        case K::Up:
            in.focusUp = true;
            break;
        case K::Down:
            in.focusDown = true;
            break;
        case K::Left:
            in.focusLeft = true;
            break;
        case K::Right:
            in.focusRight = true;
            break;
        case K::Tab:
            in.focusNext = true;
            break;
        case K::ShiftTab:
            in.focusPrevious = true;
            break;
        case K::Esc:
            in.back = true;
            break;
        case K::Enter:
            in.confirm = true;
            break;
    }
    g.frames(1);
}

std::string focusedPath(test::Game& g) {
    auto* f = g.engine->ui().focused();
    return f ? f->path() : "(none)";
}

// Whether this frame's drawing has the ring right round `path`'s rectangle.
bool ringRound(test::Game& g, const std::string& path) {
    auto* o = g.engine->activeScene()->find(path);
    if (!o) o = g.engine->persistentScene().find(path);
    auto r = o ? g.engine->ui().screenRect(*o) : std::nullopt;
    if (!r) return false;
    eng::RenderList list;
    g.engine->ui().collectRender(list);
    for (size_t i = 0; i + 1 < list.ui.size(); ++i) {
        const auto& ring = list.ui[i];
        if (ring.source || list.ui[i + 1].source != o) continue;
        float cx = ring.rect.x + ring.rect.w / 2, cy = ring.rect.y + ring.rect.h / 2;
        if (std::abs(cx - (r->x + r->w / 2)) < 1 && std::abs(cy - (r->y + r->h / 2)) < 1 &&
            ring.rect.w > r->w && ring.rect.h > r->h)
            return true;
    }
    return false;
}

struct Case {
    const char* name;
    // Opens the scene and brings the panel up; returns the game.
    std::function<std::unique_ptr<test::Game>()> open;
    const char* focusFirst;  // where the focus starts: the panel's default
    std::vector<K> keys;     // then these
    const char* focusThen;   // and lands here
    // After Enter: what pressing that button does.
    std::function<bool(test::Game&)> pressed;
};

std::unique_ptr<test::Game> menu() {
    auto t = std::make_unique<test::FrontEnd>("keys-menu");
    t->open(LevelManager::mainmenu);
    t->seconds(2);  // the buttons slide in
    return t;
}

std::unique_ptr<test::Game> yardPaused() {
    auto t = std::make_unique<test::FrontEnd>("keys-yard");
    t->openYard(1, 1);
    t->seconds(2);
    press(*t, K::Enter);  // the instruction's OK
    press(*t, K::Esc);
    EXPECT_TRUE(t->shown("/UI/Pause Panel"));
    return t;
}

std::unique_ptr<test::Game> farmPaused() {
    auto g = std::make_unique<test::Gameplay>(1, 1, "keys-farm");
    g->seconds(0.5);
    press(*g, K::Esc);
    EXPECT_TRUE(g->shown("/Panels/Pause Panel"));
    return g;
}

std::unique_ptr<test::Game> completed() {
    auto g = std::make_unique<test::Gameplay>(1, 2, "keys-done");
    g->seconds(1);  // the ads load
    g->gc().LevelCompleted();
    g->seconds(4.5);  // the rank's panel, then the completion's
    EXPECT_TRUE(g->shown("/Panels/Objective Completed"));
    return g;
}

bool shownAt(test::Game& g, const std::string& path) {
    auto* o = g.engine->activeScene()->find(path);
    return o && g.engine->ui().shown(*o);
}

bool sceneIs(test::Game& g, const std::string& name) {
    return g.runUntilScene(name, 5);
}

const Case kCases[] = {
    {"main screen: MORE GAMES",
     menu,
     "/Main Canvas/Start",
     {K::Tab, K::Tab},
     "/Main Canvas/More Games",
     [](test::Game& g) { return shownAt(g, "/Main Canvas/More Games Panel"); }},
    {"main screen: RATE US",
     menu,
     "/Main Canvas/Start",
     {K::Left},
     "/Main Canvas/Rate Us",
     [](test::Game& g) { return shownAt(g, "/Main Canvas/Rate Us Panel"); }},
    {"yard pause: START OVER",
     yardPaused,
     "/UI/Pause Panel/Window/Resume",
     {K::Down},
     "/UI/Pause Panel/Window/Try Again",
     [](test::Game& g) {
         // The yard starts again with its loading bar (RESUME would show none).
         g.frames(2);
         return shownAt(g, "/UI/Loading Bar");
     }},
    {"yard pause: MAIN MENU",
     yardPaused,
     "/UI/Pause Panel/Window/Resume",
     {K::Down, K::Down},
     "/UI/Pause Panel/Window/Main Menu",
     [](test::Game& g) { return sceneIs(g, LevelManager::mainmenu); }},
    {"farm pause: RESTART",
     farmPaused,
     "/Panels/Pause Panel/Resume",
     {K::Tab},
     "/Panels/Pause Panel/Restart",
     [](test::Game& g) {
         GameController* before = GameController::instance.get();
         return g.runUntil(
             [&] { return GameController::instance && GameController::instance.get() != before; },
             5);
     }},
    {"farm pause: MAIN MENU",
     farmPaused,
     "/Panels/Pause Panel/Resume",
     {K::Down, K::Down},
     "/Panels/Pause Panel/Main Menu",
     [](test::Game& g) { return sceneIs(g, LevelManager::mainmenu); }},
    {"farm pause: back up to RESUME",
     farmPaused,
     "/Panels/Pause Panel/Resume",
     {K::Down, K::Down, K::Up, K::ShiftTab},
     "/Panels/Pause Panel/Resume",
     [](test::Game& g) { return !shownAt(g, "/Panels/Pause Panel"); }},
    {"level complete: x2 COINS (AD)",
     completed,
     "/Panels/Objective Completed/Next Level",
     {K::Left},
     "/Panels/Reward Strip Holder/Reward Strip/Double Reward",
     [](test::Game& g) { return g.engine->service<eng::AdsSdk>()->fullScreenAdShowing(); }},
    {"level complete: MENU",
     completed,
     "/Panels/Objective Completed/Next Level",
     {K::Right, K::Down},
     "/Panels/Objective Completed/Main Menu",
     // To the menu's main screen, not on to the next level's objective as NEXT LEVEL does.
     [](test::Game& g) {
         return sceneIs(g, LevelManager::mainmenu) &&
                g.runUntil([&] { return shownAt(g, "/Main Canvas/Start"); }, 3);
     }},
};

TEST(KeyboardPanels, TheKeysReachAndPressEveryButton) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto g = c.open();
        EXPECT_EQ(focusedPath(*g), c.focusFirst);
        for (K k : c.keys) press(*g, k);
        ASSERT_EQ(focusedPath(*g), c.focusThen);
        EXPECT_TRUE(ringRound(*g, c.focusThen)) << "the focus is not shown";
        press(*g, K::Enter);
        EXPECT_TRUE(c.pressed(*g)) << "Enter did not press " << c.focusThen;
    }
}

// The rewarded card's close takes the keys once it shows, and only then: Enter during the
// countdown must neither skip it nor press the ad.
TEST(KeyboardPanels, TheRewardedCardClosesByKeyOnceItsCloseShows) {
    auto g = completed();
    auto& ads = *g->engine->service<eng::AdsSdk>();
    press(*g, K::Left);
    press(*g, K::Enter);
    ASSERT_TRUE(ads.fullScreenAdShowing());
    press(*g, K::Enter);
    EXPECT_TRUE(ads.fullScreenAdShowing()) << "Enter skipped the countdown";
    ASSERT_TRUE(g->runUntil(
        [&] { return ads.closeButton() && g->engine->ui().shown(*ads.closeButton()); }, 10));
    g->frames(1);
    EXPECT_EQ(g->engine->ui().focused(), ads.closeButton());
    EXPECT_TRUE(ringRound(*g, ads.closeButton()->path()));
    press(*g, K::Enter);
    EXPECT_FALSE(ads.fullScreenAdShowing());
    g->frames(2);
    auto& gp = static_cast<test::Gameplay&>(*g);
    EXPECT_EQ(gp.gc().coinsEarned->text, "3000");
}

// A panel opened again starts on its default, not where the focus was when it closed.
TEST(KeyboardPanels, AReopenedPanelStartsOnItsDefault) {
    auto g = farmPaused();
    press(*g, K::Down);
    press(*g, K::Down);
    ASSERT_EQ(focusedPath(*g), "/Panels/Pause Panel/Main Menu");
    press(*g, K::Esc);  // resume
    ASSERT_FALSE(shownAt(*g, "/Panels/Pause Panel"));
    press(*g, K::Esc);
    ASSERT_TRUE(shownAt(*g, "/Panels/Pause Panel"));
    EXPECT_EQ(focusedPath(*g), "/Panels/Pause Panel/Resume");
}

// Something that is not part of the panels passing over the button in focus for a moment
// (the yard's pause panel slides in under the banner) must not send the focus back to the
// panel's default.
TEST(KeyboardPanels, TheFocusStaysWhileTheBannerPassesOverIt) {
    auto g = farmPaused();
    auto& gp = static_cast<test::Gameplay&>(*g);
    press(*g, K::Down);
    ASSERT_EQ(focusedPath(*g), "/Panels/Pause Panel/Restart");
    auto* strip = g->engine->persistentScene().find("/AdsBanner/Strip");
    ASSERT_TRUE(strip) << "no banner";
    auto& ui = g->engine->ui();
    auto* rt = strip->getComponent<eng::RectTransform>();
    const auto min = rt->anchorMin, max = rt->anchorMax, pivot = rt->pivot;
    const auto at = rt->anchoredPosition;
    auto r = *ui.screenRect(gp.at("/Panels/Pause Panel/Restart"));
    float s = ui.scaleOf(*strip);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {(r.x + r.w / 2 - ui.screenWidth() / 2.0f) / s,
                            (ui.screenHeight() / 2.0f - (r.y + r.h / 2)) / s};
    g->frames(1);
    ASSERT_NE(ui.hitObject(r.x + r.w / 2, r.y + r.h / 2), &gp.at("/Panels/Pause Panel/Restart"))
        << "the banner is not over RESTART";
    EXPECT_EQ(focusedPath(*g), "/Panels/Pause Panel/Restart");
    rt->anchorMin = min;
    rt->anchorMax = max;
    rt->pivot = pivot;
    rt->anchoredPosition = at;
    g->frames(1);
    EXPECT_EQ(focusedPath(*g), "/Panels/Pause Panel/Restart");
    press(*g, K::Down);
    EXPECT_EQ(focusedPath(*g), "/Panels/Pause Panel/Main Menu");
}

// A tap puts the ring away (a touch player never sees it); a key brings it back.
TEST(KeyboardPanels, ATapHidesTheRingAndAKeyBringsItBack) {
    auto g = farmPaused();
    EXPECT_TRUE(ringRound(*g, "/Panels/Pause Panel/Resume"));
    auto r = g->engine->ui().screenRect(
        static_cast<test::Gameplay&>(*g).at("/Panels/Pause Panel/Title"));
    ASSERT_TRUE(r);
    g->backend->queue({eng::PointerEvent::Type::Down, 1, r->x + 2, r->y + 2});
    g->backend->queue({eng::PointerEvent::Type::Up, 1, r->x + 2, r->y + 2});
    g->frames(1);
    EXPECT_FALSE(ringRound(*g, "/Panels/Pause Panel/Resume"));
    press(*g, K::Down);
    EXPECT_TRUE(ringRound(*g, "/Panels/Pause Panel/Restart"));
}

}  // namespace
}  // namespace fd
