// Esc at the awkward moments of a level, on the real gameplay scene: it pauses whenever the
// level can pause (the pause button is on screen, even under a panel), does nothing once the
// level is over, and never leaves two states on screen or none.
#include <gtest/gtest.h>

#include "Driver.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"

namespace fd::test {
namespace {

constexpr const char* kPause = "/Panels/Pause Panel";
constexpr const char* kTank = "/Vehicles/Tractor/Cotton WaterTank";

std::string patch(int i) {
    return "/Farm/Cotton/Levels/Level 3 Watering/Pieces/Patch " + std::to_string(i);
}

// Cotton watering: hitched and running, so each patch left counts a quarter.
struct Watering {
    Gameplay g{9, 3, "back-key"};
    Driver d{g};
    Watering() {
        g.enter("/Vehicles/Tractor/Hitch", "/Farm/Cotton/Tools/Cotton WaterTank");
        g.gc().MachineStart();
    }
    void patches(int from, int to) {
        for (int i = from; i < to; ++i) g.exit(patch(i), kTank);
    }
    bool held() { return g.at("/Vehicles/Tractor").getComponent<eng::RigidBody>()->isKinematic(); }
};

TEST(BackKey, DuringTheLoadingAfterTheObjectiveItPausesAndTheLoadingEndsUnderThePause) {
    Watering w;
    auto& g = w.g;
    auto& d = w.d;
    g.gc().FieldPanel();
    d.confirm();  // OK
    ASSERT_TRUE(g.shown("/Panels/Loading Panel"));
    d.seconds(0.3);
    d.back();
    ASSERT_TRUE(g.shown(kPause)) << "Esc on the loading screen was lost";
    EXPECT_TRUE(w.held());
    // On top of the loading screen, not under it: RESUME can be pressed at once.
    EXPECT_EQ(g.engine->ui().focused(), &g.at("/Panels/Pause Panel/Resume"));
    // The ad card comes and goes over the pause; the loading ends under it.
    auto& ads = *g.engine->service<eng::AdsSdk>();
    for (int i = 0; i < 4 * 60; ++i) {
        if (ads.fullScreenAdShowing()) d.confirm();
        d.frames(1);
    }
    EXPECT_FALSE(g.shown("/Panels/Loading Panel"));
    ASSERT_TRUE(g.engine->ui().shown(g.at("/Panels/Pause Panel/Resume")));
    EXPECT_TRUE(w.held()) << "the loading's end must not let the tractor go under the pause";
    d.back();
    EXPECT_FALSE(g.shown(kPause));
    EXPECT_FALSE(w.held());
    EXPECT_TRUE(g.engine->ui().shown(g.at("/HUD/Controls")));
}

TEST(BackKey, OverTheObjectiveItPausesAndResumingLeavesTheObjectiveToClose) {
    Watering w;
    auto& g = w.g;
    g.gc().FieldPanel();
    w.d.back();
    ASSERT_TRUE(g.shown(kPause));
    w.d.back();
    EXPECT_FALSE(g.shown(kPause));
    ASSERT_TRUE(g.engine->ui().shown(g.at("/Panels/Field Panel/OK")));
    w.d.confirm();
    EXPECT_TRUE(g.shown("/Panels/Loading Panel")) << "OK still works";
}

TEST(BackKey, OnceTheTaskIsDoneItDoesNothingAndTheCompletionComes) {
    Watering w;
    auto& g = w.g;
    w.patches(0, 4);
    ASSERT_EQ(g.gc().progressText->text, "100%");
    // Right after 100 %, through the overhead view and on the completion panel.
    for (double wait : {0.0, 2.0, 4.0}) {
        w.d.seconds(wait);
        w.d.back();
        EXPECT_FALSE(g.shown(kPause)) << "after " << wait << " s";
    }
    ASSERT_TRUE(g.runUntil([&] { return g.shown("/Panels/Objective Completed"); }, 10));
    w.d.back();
    EXPECT_FALSE(g.shown(kPause));
    EXPECT_FALSE(g.gc().canvasHub->enabled());
}

// A pause in the very frame the last patch counts: the end goes on under the pause, and the
// completion takes over from it, with neither the HUD nor the pause panel left behind.
TEST(BackKey, APauseAsTheLastPatchCountsGivesWayToTheCompletion) {
    Watering w;
    auto& g = w.g;
    w.patches(0, 3);
    w.d.back();
    ASSERT_TRUE(g.shown(kPause));
    w.patches(3, 4);
    ASSERT_EQ(g.gc().progressText->text, "100%");
    EXPECT_TRUE(g.shown(kPause)) << "the overhead view waits under the pause";
    ASSERT_TRUE(g.runUntil([&] { return g.gc().levelCompletedRan(); }, 6));
    EXPECT_FALSE(g.shown(kPause)) << "the pause panel is left under the completion's";
    EXPECT_FALSE(g.engine->audioPaused()) << "the completion's cue plays into paused audio";
    EXPECT_FALSE(g.gc().canvasHub->enabled()) << "the HUD came back after the task";
    ASSERT_TRUE(g.runUntil([&] { return g.shown("/Panels/Objective Completed"); }, 10));
    EXPECT_TRUE(g.engine->ui().shown(g.at("/Panels/Objective Completed/Next Level")));
}

}  // namespace
}  // namespace fd::test
