// The real gameplay scene when the app goes to the background and comes back: the pause
// panel, silence, no frames while away, the app-open card on return, and the player resuming
// through the widgets.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "app/BackgroundTrip.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/UiSystem.h"

namespace fd::test {
namespace {

struct Away : Gameplay {
    explicit Away(int mode = 1, int level = 1) : Gameplay(mode, level, "away") {
        // The objective panel and the first ads out of the way: the level is being played.
        seconds(2);
        if (shown("/Panels/Field Panel")) press("/Panels/Field Panel/OK");
        while (ads().fullScreenAdShowing()) press(ads().closeButton()->path());
        seconds(1);
    }
    eng::AdsSdk& ads() { return *engine->service<eng::AdsSdk>(); }
    void goAway() {
        backend->pendingInput().toBackground = true;
        engine->runFrame();
    }
    void comeBack() {
        backend->pendingInput().toForeground = true;
        engine->runFrame();
    }
    // A tap where the player sees the widget, then a frame for what it sets off.
    void press(const std::string& path) {
        eng::SceneObject* o = engine->activeScene()->find(path);
        if (!o) o = engine->persistentScene().find(path);
        ASSERT_TRUE(o) << path;
        auto r = engine->ui().screenRect(*o);
        ASSERT_TRUE(r) << path;
        backend->queue({eng::PointerEvent::Type::Down, 0, r->x + r->w / 2, r->y + r->h / 2});
        backend->queue({eng::PointerEvent::Type::Up, 0, r->x + r->w / 2, r->y + r->h / 2});
        frames(2);
    }
};

TEST(Background, PausesTheLevelStopsTheFramesAndShowsAnAppOpenCardOnReturn) {
    Away g;
    ASSERT_TRUE(g.engine->ui().shown(g.at("/HUD/Pause Button")));
    ASSERT_FALSE(g.engine->audioPaused());
    const long long frame = g.engine->time().frameCount();
    const double time = g.engine->time().time();

    g.goAway();
    EXPECT_TRUE(g.engine->inBackground());
    EXPECT_TRUE(g.shown("/Panels/Pause Panel"));
    EXPECT_TRUE(g.backend->nullAudio().paused());
    for (int i = 0; i < 30; ++i) g.engine->runFrame();
    EXPECT_EQ(g.engine->time().frameCount(), frame) << "no frame is stepped while away";
    EXPECT_EQ(g.engine->time().time(), time);

    g.log->clear();
    g.comeBack();
    EXPECT_FALSE(g.engine->inBackground());
    EXPECT_TRUE(g.ads().fullScreenAdShowing());
    auto debugs = g.log->debugs();
    EXPECT_NE(std::find(debugs.begin(), debugs.end(), "Showing app open ad."), debugs.end());
    EXPECT_TRUE(g.backend->nullAudio().paused()) << "the level stays paused under the card";

    // The card covers the resume button: pressing it does nothing until the card is gone.
    g.press("/Panels/Pause Panel/Resume");
    EXPECT_TRUE(g.shown("/Panels/Pause Panel"));
    g.press(g.ads().closeButton()->path());
    EXPECT_FALSE(g.ads().fullScreenAdShowing());
    g.press("/Panels/Pause Panel/Resume");
    EXPECT_FALSE(g.shown("/Panels/Pause Panel"));
    EXPECT_FALSE(g.backend->nullAudio().paused());
}

TEST(Background, AnAlreadyPausedLevelStaysPausedThroughTheTrip) {
    Away g;
    g.press("/HUD/Pause Button");
    ASSERT_TRUE(g.shown("/Panels/Pause Panel"));
    g.goAway();
    g.comeBack();
    EXPECT_TRUE(g.shown("/Panels/Pause Panel"));
    EXPECT_TRUE(g.engine->audioPaused());
    EXPECT_TRUE(g.backend->nullAudio().paused());
}

TEST(Background, WithNoPauseButtonOnScreenNothingIsPausedAndSoundComesBack) {
    Away g;
    // The level is over: the completion panels replace the HUD.
    g.gc().canvasHub->setEnabled(false);
    g.goAway();
    EXPECT_FALSE(g.shown("/Panels/Pause Panel"));
    EXPECT_TRUE(g.backend->nullAudio().paused()) << "nothing sounds while away";
    g.comeBack();
    EXPECT_FALSE(g.backend->nullAudio().paused());
}

TEST(Background, AScriptedTripMovesTheAdsClockButNotGameTime) {
    Away g;
    RunClock clock;
    clock.install(*g.engine, RunClock::wallNow());
    BackgroundTrip trip(g.engine->time().time() + 0.5, 3600, clock);
    const auto clockBefore = g.ads().localTime();
    const double timeBefore = g.engine->time().time();
    while (!trip.returned()) {
        trip.beforeFrame(*g.engine, *g.backend);
        g.engine->runFrame();
    }
    EXPECT_EQ(trip.framesWhileAway(), 0);
    EXPECT_FALSE(g.engine->inBackground());
    // Half a second of frames, the hour away, and the frame that came back.
    const double gameSeconds = g.engine->time().time() - timeBefore;
    EXPECT_NEAR(gameSeconds, 0.5 + 1.0 / 60, 1.0 / 30);
    const double clockSeconds =
        std::chrono::duration<double>(g.ads().localTime() - clockBefore).count();
    EXPECT_NEAR(clockSeconds, 3600 + gameSeconds, 1e-3);
    EXPECT_NE(trip.summary().find("0 frames stepped while away"), std::string::npos);
}

}  // namespace
}  // namespace fd::test
