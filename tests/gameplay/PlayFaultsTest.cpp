// What a player can hit at awkward moments in the real gameplay scene: a pause or a restart
// in the last seconds of a task, a pause inside a short freeze, a held button behind the
// pause panel, a reset of a vehicle that is on its way somewhere.
#include <algorithm>
#include <cmath>

#include "GameplayFixture.h"
#include "chores/Milking.h"
#include "fieldwork/Harvest.h"
#include "gameplay/GuidanceMarker.h"
#include "gameplay/VehicleReset.h"
#include "model/SavedNumbers.h"
#include "platform/anim/Animator.h"
#include "platform/physics/GroundPlane.h"
#include "platform/physics/RigidBody.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {
namespace {

using test::Gameplay;

const std::string kTractor = "/Vehicles/Tractor";
const std::string kHitch = "/Vehicles/Tractor/Hitch";
const std::string kWheatField = "/Farm/Wheat/Field Trigger";
const std::string kWheatPlough = "/Farm/Wheat/Tools/Wheat Plough";
const std::string kHitchedPlough = "/Vehicles/Tractor/Wheat Plough";
const std::string kPauseButton = "/HUD/Pause Button";
const std::string kTrolley = "/Vehicles/Trolley Tractor";
const std::string kWheatSale = "/Farm/Wheat/Levels/Level 5 Selling";
const std::string kSunflowerSale = "/Farm/Sunflower/Levels/Level 5 Selling";

// Keys held and fingers on widgets the way a player uses them: the backend takes its input
// afresh every frame, and touches go through the same pointer path as the mouse.
struct Player {
    Gameplay& g;
    float throttle = 0;
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            g.backend->pendingInput().throttle = throttle;
            g.frames(1);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    bool shown(const std::string& path) { return g.engine->ui().shown(g.at(path)); }
    glm::vec2 centre(const std::string& path) {
        auto r = g.engine->ui().screenRect(g.at(path));
        if (!r) throw std::runtime_error("no rect for " + path);
        return {r->x + r->w / 2, r->y + r->h / 2};
    }
    void tap(const std::string& path) {
        ASSERT_TRUE(shown(path)) << path;
        glm::vec2 c = centre(path);
        g.backend->queue({eng::PointerEvent::Type::Down, 1, c.x, c.y});
        g.backend->queue({eng::PointerEvent::Type::Up, 1, c.x, c.y});
        frames(1);
    }
    // A second finger that stays on a widget.
    glm::vec2 finger{0.0f};
    void press(const std::string& path) {
        finger = centre(path);
        g.engine->queuePointer({eng::PointerEvent::Type::Down, 3, finger.x, finger.y});
    }
    void rub(float dx) {
        finger.x += dx;
        g.engine->queuePointer({eng::PointerEvent::Type::Move, 3, finger.x, finger.y});
    }
    void lift() { g.engine->queuePointer({eng::PointerEvent::Type::Up, 3, finger.x, finger.y}); }
};

std::string ploughPiece(int i) {
    return "/Farm/Wheat/Levels/Level 1 Ploughing/Pieces/Piece (" + std::to_string(i) + ")";
}

// Hitches the plough, switches it on inside the field and works every piece.
void ploughWholeField(Gameplay& g) {
    auto& plough = g.collider(kWheatPlough);
    g.enter(kHitch, kWheatPlough);
    g.enter(kWheatField, kHitchedPlough);
    g.gc().MachineStart();
    for (int i = 0; i < 33; ++i)
        eng::lifecycleOf(*g.engine).deliverTrigger(g.at(ploughPiece(i)), plough, false);
    ASSERT_FALSE(g.gc().levelTask->doTask) << "the task is done";
}

// ---- the last seconds of a task -------------------------------------------------------

TEST(LastSeconds, OnceTheTaskIsDoneThereIsNoPauseButton) {
    Gameplay g(1, 1, "done-pause");
    Player p{g};
    ploughWholeField(g);
    p.frames(1);
    EXPECT_FALSE(p.shown(kPauseButton)) << "nothing is left to pause";
    // Nor does a trip to the background open the pause panel behind the closing scene.
    g.backend->pendingInput().toBackground = true;
    p.frames(1);
    g.backend->pendingInput().toForeground = true;
    p.frames(1);
    EXPECT_FALSE(g.at("/Panels/Pause Panel").activeSelf());
}

// The restart of the issue: pause during the closing scene, then RESTART before the level's
// pending end. The end must not run for the level that is being left.
TEST(LastSeconds, RestartBeforeThePendingEndCountsNothing) {
    Gameplay g(1, 1, "restart-end");
    Player p{g};
    g.engine->scenes().setDeterministic(true);
    GameData& rec = SaveGameData::instance->gameData;
    GameData before = rec;
    ploughWholeField(g);
    p.seconds(3.7);  // the overhead view shows; the level ends 0.8 s from now
    ASSERT_FALSE(g.gc().levelCompletedRan());
    g.gc().GamePaused();  // however it came (the back key, the background)
    p.tap("/Panels/Pause Panel/Restart");
    auto* old = &g.gc();
    ASSERT_TRUE(g.runUntil([&] { return GameController::instance && &g.gc() != old; }, 10));
    p.seconds(2);
    EXPECT_EQ(rec.mode1_Level, before.mode1_Level);
    EXPECT_EQ(rec.rank, before.rank);
    EXPECT_EQ(rec.coins, before.coins);
    EXPECT_TRUE(g.shown("/Farm/Wheat/Levels/Level 1 Ploughing"));
    EXPECT_FALSE(g.gc().levelCompletedRan());
    auto events = g.engine->analytics().eventsLogged();
    EXPECT_EQ(std::count(events.begin(), events.end(), "MOD_1_Lvl_1COMPLT"), 0);
}

// A completion moves the counter on from the level that was played, so a counter that was
// already ahead (or an edited one) does not skip a level.
TEST(LastSeconds, ALevelCompletesForTheLevelThatWasPlayed) {
    struct Case {
        int level, counterBefore, counterAfter;
    };
    for (const Case& c : {Case{1, 1, 2}, Case{1, 2, 2}, Case{2, 2, 3}, Case{1, 0, 2},
                          Case{3, 5, 5}, Case{5, 5, 6}, Case{5, 6, 6}}) {
        Gameplay g(1, c.level, "played-level");
        SaveGameData::instance->gameData.mode1_Level = c.counterBefore;
        g.gc().LevelCompleted();
        EXPECT_EQ(SaveGameData::instance->gameData.mode1_Level, c.counterAfter)
            << "level " << c.level << " from counter " << c.counterBefore;
    }
}

// ---- the short freezes and the pause --------------------------------------------------

TEST(PauseHold, APauseInsideTheShortFreezeHoldsTheTractor) {
    for (const char* during : {"hitch", "field entry"}) {
        SCOPED_TRACE(during);
        Gameplay g(1, 1, "pause-freeze");
        Player p{g};
        eng::SceneObject& tractor = g.at(kTractor);
        auto* rb = tractor.getComponent<eng::RigidBody>();
        if (std::string(during) == "hitch")
            g.enter(kHitch, kWheatPlough);
        else
            g.enter(kWheatField, kTractor);
        ASSERT_TRUE(rb->isKinematic()) << "the 0.2 s freeze";
        p.tap(kPauseButton);
        ASSERT_TRUE(p.shown("/Panels/Pause Panel"));
        glm::vec3 at = tractor.transform().position();
        p.throttle = 1;
        p.seconds(3);
        EXPECT_LT(eng::plane::groundDistance(tractor.transform().position(), at), 0.05f)
            << "the keys drive nothing under the pause panel";
        EXPECT_TRUE(rb->isKinematic());
        p.throttle = 0;
        p.tap("/Panels/Pause Panel/Resume");
        if (p.shown("/Panels/Field Panel/OK")) {  // the objective holds it until read
            p.tap("/Panels/Field Panel/OK");
            p.seconds(2.1);
            if (g.engine->service<eng::AdsSdk>()->fullScreenAdShowing()) {
                g.backend->pendingInput().back = true;  // Esc closes the interstitial
                p.frames(1);
            }
        }
        EXPECT_FALSE(rb->isKinematic());
        p.throttle = 1;
        p.seconds(1);
        EXPECT_GT(eng::plane::groundDistance(tractor.transform().position(), at), 1.0f)
            << "resumed, it drives again";
    }
}

// ---- the harvester after the harvest --------------------------------------------------

std::string cornPatch(int i) {
    return "/Farm/Corn/Levels/Level 4 Harvesting/Crops/Crop (" + std::to_string(i) + ")";
}

TEST(HarvestEnd, TheLastPatchCutJustAfterEnteringTheFieldLeavesTheHarvesterParked) {
    const std::string harvester = "/Vehicles/Harvester", field = "/Farm/Corn/Field Trigger";
    for (bool firstEntry : {true, false}) {
        SCOPED_TRACE(firstEntry ? "first entry" : "entering again");
        Gameplay g(5, 4, "harvest-end");
        auto* vc = g.at(harvester).getComponent<eng::VehicleController>();
        g.enter(field, harvester);
        g.gc().MachineStart();
        for (int i = 0; i < 19; ++i) g.enter(harvester, cornPatch(i));
        if (!firstEntry) {
            g.seconds(2.5);  // the stop at the edge is over
            ASSERT_TRUE(vc->controllable);
            g.exit(field, harvester);
            g.seconds(1);
            g.enter(field, harvester);
        }
        g.seconds(0.5);
        g.enter(harvester, cornPatch(19));  // the last one
        ASSERT_FALSE(g.gc().levelTask->doTask);
        for (int s = 0; s < 10; ++s) {
            g.seconds(0.25);
            ASSERT_FALSE(vc->controllable) << "at " << 0.25 * (s + 1) << " s after the harvest";
            ASSERT_FALSE(vc->engineRunning);
        }
    }
}

// ---- RESET VEHICLE --------------------------------------------------------------------

// What the reset control does when a stuck player presses it.
void reset(Gameplay& g) {
    g.at("/Guidance").getComponent<VehicleReset>()->ResetVehicle();
}

float toward(eng::SceneObject& v, eng::SceneObject& goal) {
    return eng::plane::groundDistance(v.transform().position(), goal.transform().position());
}

TEST(Reset, InTheFieldTheTractorStaysInTheFieldWithItsMachine) {
    Gameplay g(1, 1, "reset-field");
    Player p{g};
    eng::SceneObject& tractor = g.at(kTractor);
    g.enter(kHitch, kWheatPlough);
    p.frames(2);  // the marker moves on to the field
    eng::SceneObject& entry = g.at("/Farm/Wheat/Levels/Level 1 Ploughing/Field Entry");
    glm::vec3 e = entry.transform().position();
    tractor.transform().setPosition({e.x + 10, tractor.transform().position().y, e.z + 15});
    g.enter(kWheatField, kHitchedPlough);
    p.frames(2);
    glm::vec3 before = tractor.transform().position();
    reset(g);
    p.frames(1);
    EXPECT_LT(eng::plane::groundDistance(tractor.transform().position(), before), 1.0f)
        << "not back to the level start";
    EXPECT_TRUE(g.at(kHitchedPlough).transform().isChildOf(tractor.transform()));
}

// At the selling level the trolley heads for the pick-up first: from anywhere on the way,
// a reset leaves it no farther from the pick-up than it was.
TEST(Reset, NeverFartherFromWhereTheVehicleIsGoing) {
    for (int mode : {1, 7}) {
        Gameplay g(mode, 5, "reset-sale");
        Player p{g};
        eng::SceneObject& trolley = g.at("/Vehicles/Trolley Tractor");
        auto* guide = g.at("/Guidance").getComponent<GuidanceMarker>();
        p.frames(2);
        eng::SceneObject* goal = guide->current();
        ASSERT_NE(goal, nullptr);
        glm::vec3 start = trolley.transform().position();
        glm::vec3 end = goal->transform().position();
        for (int k = 1; k < 10; ++k) {
            glm::vec3 at = start + (end - start) * (k / 10.0f);
            at.x += 6.0f;  // a little off the straight line
            trolley.transform().setPosition({at.x, start.y, at.z});
            p.frames(1);
            if (guide->current() != goal) continue;  // already there
            float d = toward(trolley, *goal);
            reset(g);
            EXPECT_LE(toward(trolley, *goal), d + 0.01f) << "mode " << mode << " from step " << k;
        }
    }
}

// ---- held widgets behind the pause panel ----------------------------------------------

struct Held {
    int mode;
    std::string place, panel, widget, fill;
    bool scrub;
};

class HeldBehindPause : public ::testing::TestWithParam<Held> {};

TEST_P(HeldBehindPause, StopsFillingWhenThePausePanelCoversIt) {
    const Held& c = GetParam();
    Gameplay g(c.mode, 1, "held-pause");
    Player p{g};
    g.enter(c.place, kTractor);
    ASSERT_TRUE(g.runUntil([&] { return p.shown(c.panel); }, 8));
    auto* bar = g.at(c.fill).getComponent<eng::Image>();
    p.press(c.widget);
    for (int i = 0; i < 15; ++i) {
        if (c.scrub) p.rub(i % 2 ? -60.0f : 60.0f);
        p.frames(1);
    }
    float filled = bar->fillAmount;
    ASSERT_GT(filled, 0.0f);
    p.tap(kPauseButton);
    ASSERT_TRUE(p.shown("/Panels/Pause Panel"));
    for (int i = 0; i < 600; ++i) {  // ten seconds, the finger still down (and rubbing)
        if (c.scrub) p.rub(i % 2 ? -60.0f : 60.0f);
        p.frames(1);
    }
    EXPECT_NEAR(bar->fillAmount, filled, 0.02f);
    EXPECT_FALSE(g.gc().levelCompletedRan());
    p.lift();
    p.tap("/Panels/Pause Panel/Resume");
    p.seconds(1);
    EXPECT_NEAR(bar->fillAmount, filled, 0.02f) << "the lost press does not come back";
}

INSTANTIATE_TEST_SUITE_P(
    Chores, HeldBehindPause,
    ::testing::Values(Held{2, "/Farm/Milking/Cow Shed Trigger", "/HUD/Milking Panel",
                           "/HUD/Milking Panel/Milk Button", "/HUD/Milking Panel/Bar/Fill", false},
                      Held{6, "/Farm/Fueling/Fuel Station Trigger", "/HUD/Refill Panel",
                           "/HUD/Refill Panel/Refill Button", "/HUD/Refill Panel/Bar/Fill", false},
                      Held{8, "/Farm/Washing/Wash Place Trigger", "/HUD/Wash Panel",
                           "/HUD/Wash Panel/Scrub Area", "/HUD/Wash Panel/Bar/Fill", true}));

// ---- the chores' scripted parts ------------------------------------------------------

// A chore or a sale from the arrival to its end: the arrival's cut-scene, the player's part
// (a panel to work, or the drive on to a second place) and the closing scene.
struct ChoreRun {
    int mode, level;
    std::string vehicle, place, panel, widget;  // no panel: the player's part is a drive
    bool scrub;
    std::string second;  // the second place, for a chore driven in two legs
};

class ScriptedParts : public ::testing::TestWithParam<ChoreRun> {};

// A phone call now: whatever the pause panel it leaves open, a pause must hold the vehicle
// and the level where they are.
void callComesIn(Gameplay& g, Player& p, const std::string& vehicle, const std::string& when) {
    SCOPED_TRACE(when);
    g.backend->pendingInput().toBackground = true;
    p.frames(1);
    g.backend->pendingInput().toForeground = true;
    p.frames(1);
    auto& ads = *g.engine->service<eng::AdsSdk>();
    for (int i = 0; i < 5 && ads.fullScreenAdShowing() && ads.closeButton(); ++i) {
        auto r = g.engine->ui().screenRect(*ads.closeButton());
        ASSERT_TRUE(r);
        g.backend->queue({eng::PointerEvent::Type::Down, 1, r->x + r->w / 2, r->y + r->h / 2});
        g.backend->queue({eng::PointerEvent::Type::Up, 1, r->x + r->w / 2, r->y + r->h / 2});
        p.frames(2);
    }
    if (!g.at("/Panels/Pause Panel").activeSelf()) return;
    glm::vec3 at = g.at(vehicle).transform().position();
    bool done = g.gc().levelCompletedRan();
    p.seconds(12);  // past every timer of the scripted parts
    EXPECT_LT(glm::distance(g.at(vehicle).transform().position(), at), 0.05f)
        << "the vehicle moved under the pause panel";
    EXPECT_EQ(g.gc().levelCompletedRan(), done) << "the level completed under the pause panel";
    p.tap("/Panels/Pause Panel/Resume");
}

TEST_P(ScriptedParts, APauseNeverOpensWhereItWouldNotHold) {
    const ChoreRun& c = GetParam();
    Gameplay g(c.mode, c.level, "scripted-pause");
    Player p{g};
    g.enter(c.place, c.vehicle);
    p.seconds(0.5);
    callComesIn(g, p, c.vehicle, "during the arrival");
    if (!c.panel.empty()) {
        ASSERT_TRUE(g.runUntil([&] { return p.shown(c.panel); }, 8));
        EXPECT_TRUE(p.shown(kPauseButton)) << "the player's own part can be paused";
        p.press(c.widget);
        for (int i = 0; i < 60 * 30 && p.shown(c.panel); ++i) {
            if (c.scrub) p.rub(i % 2 ? -60.0f : 60.0f);
            p.frames(1);
        }
        p.lift();
        ASSERT_FALSE(p.shown(c.panel)) << "the bar filled";
    } else if (!c.second.empty()) {
        ASSERT_TRUE(g.runUntil(
            [&] { return p.shown("/HUD/Controls") && p.shown(kPauseButton); }, 15))
            << "the drive on can be paused";
        g.enter(c.second, c.vehicle);
    }
    p.seconds(1);
    callComesIn(g, p, c.vehicle, "in the closing scene");
    EXPECT_TRUE(g.runUntil([&] { return g.gc().levelCompletedRan(); }, 30));
}

INSTANTIATE_TEST_SUITE_P(
    Chores, ScriptedParts,
    ::testing::Values(
        ChoreRun{2, 1, kTractor, "/Farm/Milking/Cow Shed Trigger", "/HUD/Milking Panel",
                 "/HUD/Milking Panel/Milk Button", false, ""},
        ChoreRun{4, 1, kTrolley, "/Farm/Woods/Log Pile Trigger", "", "", false,
                 "/Farm/Woods/Drop Place Trigger"},
        ChoreRun{6, 1, kTractor, "/Farm/Fueling/Fuel Station Trigger", "/HUD/Refill Panel",
                 "/HUD/Refill Panel/Refill Button", false, ""},
        ChoreRun{8, 1, kTractor, "/Farm/Washing/Wash Place Trigger", "/HUD/Wash Panel",
                 "/HUD/Wash Panel/Scrub Area", true, ""},
        ChoreRun{10, 1, kTractor, "/Farm/Egg/Hen House Trigger", "", "", false, ""},
        // The sales: a grain crop's pick-up at the harvester, and a heap's.
        ChoreRun{1, 5, kTrolley, kWheatSale + "/Pick Up", "", "", false,
                 kWheatSale + "/Selling Place"},
        ChoreRun{7, 5, kTrolley, kSunflowerSale + "/Pick Up", "", "", false,
                 kSunflowerSale + "/Selling Place"}),
    [](const auto& info) {
        return "mode" + std::to_string(info.param.mode) + "level" +
               std::to_string(info.param.level);
    });

// ---- milking: a late release ----------------------------------------------------------

TEST(MilkingEnd, AReleaseLongAfterTheBarIsFullLeavesTheFarmerMoving) {
    Gameplay g(2, 1, "milk-late");
    Player p{g};
    g.enter("/Farm/Milking/Cow Shed Trigger", kTractor);
    ASSERT_TRUE(g.runUntil([&] { return p.shown("/HUD/Milking Panel"); }, 5));
    auto* animator = g.at("/Farm/Milking/Milking Farmer").getComponent<eng::Animator>();
    p.press("/HUD/Milking Panel/Milk Button");
    ASSERT_TRUE(g.runUntil([&] { return !p.shown("/HUD/Milking Panel"); }, 5));
    p.seconds(2.5);  // the finger stays down well past the closing scene's start
    p.lift();
    p.frames(2);
    EXPECT_TRUE(animator->enabled()) << "the farmer is frozen";
    EXPECT_TRUE(animator->getBool("Idle"));
    ASSERT_TRUE(g.runUntil([&] { return g.gc().levelCompletedRan(); }, 5));
    EXPECT_TRUE(animator->enabled());
}

}  // namespace
}  // namespace fd
