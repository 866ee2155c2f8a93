// The five farm chores in the real gameplay scene: arrivals delivered as the physics reports
// them, the hold buttons and the wash area worked with pointer events on their widgets.
#include <algorithm>

#include "../gameplay/GameplayFixture.h"
#include "chores/LoadWoods.h"
#include "chores/Milking.h"
#include "chores/PlaceWoods.h"
#include "chores/ReFeul.h"
#include "chores/WashTractorUI.h"
#include "chores/WashVehicle.h"
#include "gameplay/GuidanceMarker.h"
#include "platform/NullBackend.h"
#include "platform/anim/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/render/SmoothFollow.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/FollowCamera.h"

namespace fd {
namespace {

using test::Gameplay;

const std::string kShed = "/Farm/Milking/Cow Shed Trigger";
const std::string kPile = "/Farm/Woods/Log Pile Trigger";
const std::string kDrop = "/Farm/Woods/Drop Place Trigger";
const std::string kPump = "/Farm/Fueling/Fuel Station Trigger";
const std::string kWash = "/Farm/Washing/Wash Place Trigger";
const std::string kHens = "/Farm/Egg/Hen House Trigger";
const std::string kTractor = "/Vehicles/Tractor";
const std::string kTrolley = "/Vehicles/Trolley Tractor";
// Length of one frame at 60 a second. The timing checks allow a few of these, because a wait can
// only end on a frame boundary.
constexpr double kFrame = 1.0 / 60.0;

// A finger on a widget, through the same pointer path the mouse uses.
struct Finger {
    // Only a reference is kept, so the Gameplay must outlive the Finger.
    Gameplay& g;
    float x = 0, y = 0;
    // Aims at the centre of the widget: a rect at x 100 with width 40 is pressed at 120. The event
    // is only queued and takes effect in a later frame, which is why callers run one before they
    // look at the result.
    void down(const std::string& path) {
        auto r = g.engine->ui().screenRect(g.at(path));
        ASSERT_TRUE(r);
        x = r->x + r->w / 2;
        y = r->y + r->h / 2;
        g.engine->queuePointer({eng::PointerEvent::Type::Down, 3, x, y});
    }
    // Moves add up from the last position and leave y alone, so a stroke is a series of small dx
    // values. The next down() starts from the centre again.
    void move(float dx) {
        x += dx;
        g.engine->queuePointer({eng::PointerEvent::Type::Move, 3, x, y});
    }
    void up() { g.engine->queuePointer({eng::PointerEvent::Type::Up, 3, x, y}); }
};

// Counts over the whole list of one-shots, so a test can show that a sound played exactly once and
// not just that it played.
int shots(Gameplay& g, const std::string& clip) {
    int n = 0;
    for (const auto& s : g.backend->nullAudio().oneShots()) n += s.clip == clip;
    return n;
}

bool completed(Gameplay& g) {
    return g.gc().levelCompletedRan();
}

// Frames until the level completes; the game time it took.
double untilCompleted(Gameplay& g, double limit = 60) {
    // The elapsed game time is returned even when the limit runs out first. A level that never
    // completes therefore shows up as a time far from the expected one.
    double t0 = g.engine->time().time();
    g.runUntil([&] { return completed(g); }, limit);
    return g.engine->time().time() - t0;
}

// A vehicle that must be ignored: the level's mode, the trigger volume it enters and the path of
// the vehicle itself.
struct Stranger {
    int mode;
    std::string volume, other;
};

TEST(Chores, OnlyTheirOwnVehicleCountsAtAnyChorePlace) {
    for (const Stranger& c :
         {Stranger{2, kShed, "/Vehicles/Harvester"}, Stranger{4, kPile, "/Vehicles/Harvester"},
          Stranger{4, kPile, kTractor}, Stranger{6, kPump, "/Vehicles/Harvester"},
          Stranger{8, kWash, "/Vehicles/Harvester"}, Stranger{10, kHens, "/Vehicles/Harvester"}}) {
        Gameplay g(c.mode, 1, "stranger");
        g.enter(c.volume, c.other);
        // Accepted arrivals open their panel or finish loading after about 2.5 seconds, so five
        // seconds leave ample time for a chore that started wrongly to show itself.
        g.seconds(5);
        // An accepted arrival hides the controls, so controls still on screen mean that the
        // vehicle was refused. The list includes the plain tractor at the log pile, where only the
        // trolley tractor counts.
        EXPECT_TRUE(g.shown("/HUD/Controls")) << c.volume << " took " << c.other;
        EXPECT_EQ(g.engine->ui().shown(g.at("/HUD/Pause Button")), true);
    }
}

TEST(Chores, StartWithTheirInstructionOnScreenUntilTheirPlace) {
    struct Case {
        int mode;
        std::string place, vehicle, words;
        bool goes;  // the chore's own panel takes over at its place; the logs are driven on
    };
    for (const Case& c :
         {Case{2, kShed, kTractor, "cowshed", true}, Case{4, kPile, kTrolley, "logs", false},
          Case{6, kPump, kTractor, "fuel pump", true}, Case{8, kWash, kTractor, "wash", true},
          Case{10, kHens, kTractor, "hen house", true}}) {
        Gameplay g(c.mode, 1, "chore-hint");
        g.frames(2);
        const std::string hint = "/HUD/Controls/Chore Hint";
        ASSERT_TRUE(g.engine->ui().shown(g.at(hint))) << c.mode;
        EXPECT_NE(g.at(hint).getComponent<eng::Text>()->text.find(c.words), std::string::npos)
            << c.mode;
        g.enter(c.place, c.vehicle);
        g.seconds(3);
        // The expected state is the opposite of goes: at the pile the hint stays up, because the
        // logs still have to be driven to the drop place.
        EXPECT_EQ(g.engine->ui().shown(g.at(hint)), !c.goes) << c.mode;
    }
    Gameplay crop(1, 1, "crop-hint");
    crop.frames(2);
    // activeSelf() looks at the hint's own flag, so a hidden parent cannot make this pass by
    // accident.
    EXPECT_FALSE(crop.at("/HUD/Controls/Chore Hint").activeSelf());
}

TEST(Milking, TwoOneSecondHoldsFillTheBarOnceAndTheCowSoundsOnce) {
    Gameplay g(2, 1);
    g.enter(kShed, kTractor);
    EXPECT_FALSE(g.shown("/HUD/Controls"));
    EXPECT_EQ(shots(g, "cock"), 1);
    g.seconds(2.5);
    ASSERT_TRUE(g.shown("/HUD/Milking Panel"));
    EXPECT_FALSE(g.shown(kTractor));
    EXPECT_TRUE(g.shown("/Cameras/Cow Milking Cam"));
    EXPECT_FALSE(g.shown("/Cameras/Follow Camera"));
    auto* bar = g.at("/HUD/Milking Panel/Bar/Fill").getComponent<eng::Image>();
    auto* animator = g.at("/Farm/Milking/Milking Farmer").getComponent<eng::Animator>();

    Finger f{g};
    f.down("/HUD/Milking Panel/Milk Button");
    g.seconds(1);
    // The release is queued like the press, so the bar is read only after the next frame has
    // delivered it.
    f.up();
    g.frames(1);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.01f);
    EXPECT_FALSE(g.shown("/HUD/Milking Panel/Milk Button/Hand"));
    EXPECT_FALSE(animator->enabled());  // released: the pose freezes
    EXPECT_TRUE(animator->getBool("Milking"));
    g.seconds(1);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.01f);  // releasing loses nothing

    f.down("/HUD/Milking Panel/Milk Button");
    g.frames(1);  // the press lands
    EXPECT_TRUE(animator->enabled());
    int frames = 0;
    // The cap of 200 ends the loop if the bar never fills. Half of a two-second fill is left, so
    // about 60 frames are expected.
    while (g.shown("/HUD/Milking Panel") && frames < 200) {
        g.frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 2);
    EXPECT_EQ(bar->fillAmount, 1.0f);
    EXPECT_TRUE(g.shown("/Farm/Milking/Milk"));  // in the frame the bar became full
    f.up();
    g.frames(1);
    EXPECT_TRUE(animator->enabled());          // a release after the full bar freezes nothing
    f.down("/HUD/Milking Panel/Milk Button");  // a hidden panel takes no more presses
    g.frames(2);
    f.up();
    // Two separate holds were made, so a sound tied to each press would have been counted twice.
    EXPECT_EQ(shots(g, "cow"), 1);
}

TEST(Milking, FixedWaitsAddUpToSevenSecondsAndRedIsAnnounced) {
    Gameplay g(2, 1);
    // Taken before the chore starts, so the reward is checked as a difference and does not depend
    // on the starting balance.
    int coins = SaveGameData::instance->gameData.coins;
    double t0 = g.engine->time().time();
    g.enter(kShed, kTractor);
    g.enter(kShed, kTractor);  // a second contact of the same tractor starts nothing more
    g.runUntil([&] { return g.shown("/HUD/Milking Panel"); }, 5);
    Finger f{g};
    f.down("/HUD/Milking Panel/Milk Button");
    untilCompleted(g, 20);
    f.up();
    // Seven seconds of fixed waits plus two of unbroken holding make nine. Three frames of slack
    // are 0.05 seconds, so a restarted wait would not fit.
    EXPECT_NEAR(g.engine->time().time() - t0, 7 + 2, 3 * kFrame);
    EXPECT_EQ(shots(g, "cock"), 1);
    EXPECT_EQ(SaveGameData::instance->gameData.coins, coins + 2500);
    EXPECT_TRUE(g.shown("/Farm/Milking/Full Can"));
    EXPECT_FALSE(g.shown("/Farm/Milking/Filling Can"));
    g.seconds(3.5);  // after the badge
    EXPECT_TRUE(g.shown("/Panels/Skin Unlocked Panel/Tractor Display/Tractor R"));
    EXPECT_FALSE(g.shown("/Panels/Skin Unlocked Panel/Tractor Display/Tractor B"));
}

TEST(Woods, DropRefusedBeforeThePickUpThenHaulsAndAnnouncesBlue) {
    Gameplay g(4, 1);
    auto* place = g.at(kDrop).getComponent<PlaceWoods>();
    // The drop place comes first on purpose: without logs on the trolley it must ignore the
    // arrival and leave the controls on screen.
    g.enter(kDrop, kTrolley);
    g.seconds(1);
    EXPECT_FALSE(place->dropping());
    EXPECT_TRUE(g.shown("/HUD/Controls"));

    // Driven up to the pile, as a player would; close by but outside its trigger, the
    // marker still shows the way in.
    auto& trolley = g.at(kTrolley).transform();
    glm::vec3 pile = g.at(kPile).transform().position();
    // Only x and z are set and the trolley keeps its own height. Six units to the side is near the
    // pile but still outside its trigger.
    trolley.setPosition({pile.x + 6, trolley.position().y, pile.z});
    g.frames(2);
    EXPECT_EQ(g.at("/Guidance").getComponent<GuidanceMarker>()->current(),
              &g.at("/Farm/Woods/Woods Spot"));
    trolley.setPosition({pile.x, trolley.position().y, pile.z});
    g.frames(1);
    g.enter(kPile, kTrolley);
    EXPECT_FALSE(g.shown("/HUD/Controls"));
    g.seconds(1);
    g.enter(kPile, kTrolley);  // a second contact at the pile does nothing
    g.seconds(1.5);
    EXPECT_TRUE(g.shown("/HUD/Controls"));
    // Loading swaps objects: the logs on the trolley appear, the pile goes and the drop waypoints
    // come on. The trolley is also set down at After Load Position, which the checks below allow
    // 0.3 units to settle.
    EXPECT_TRUE(g.shown(kTrolley + "/Loaded Logs"));
    EXPECT_FALSE(g.shown("/Farm/Woods/Log Pile"));
    EXPECT_TRUE(g.shown("/Farm/Woods/Drop Waypoints"));
    // The guidance marker moves on from the pile to the drop place.
    g.frames(1);
    auto* now = g.at("/Guidance").getComponent<GuidanceMarker>()->current();
    EXPECT_EQ(now, &g.at("/Farm/Woods/Drop Waypoints/Drop Spot")) << (now ? now->name : "none");
    glm::vec3 spot = g.at("/Farm/Woods/After Load Position").transform().position();
    glm::vec3 at = g.at(kTrolley).transform().position();
    EXPECT_NEAR(at.x, spot.x, 0.3f);
    EXPECT_NEAR(at.z, spot.z, 0.3f);
    EXPECT_FLOAT_EQ(
        g.at("/Cameras/Follow Camera").getComponent<eng::FollowCamera>()->followDistance, 10.0f);

    g.enter(kDrop, kTrolley);
    EXPECT_TRUE(place->dropping());
    g.enter(kDrop, kTrolley);
    EXPECT_NEAR(untilCompleted(g), 5.5, 2 * kFrame);
    // The same logs must not be seen twice: once they lie at the drop place, those on the trolley
    // are hidden.
    EXPECT_TRUE(g.shown("/Farm/Woods/Dropped Logs"));
    EXPECT_FALSE(g.shown(kTrolley + "/Loaded Logs"));
    g.seconds(3.5);
    EXPECT_TRUE(g.shown("/Panels/Skin Unlocked Panel/Tractor Display/Tractor B"));
}

TEST(ReFeul, LabelStepBarsAndWaitsFollowTheFill) {
    struct Case {
        float fill;
        const char* label;
    };
    // The label rounds down. 0.29f is stored slightly below 0.29, so strict truncation would give
    // 28%, yet 29% is wanted. 0.99999f must still read 99%, because 100% is kept for a full tank.
    for (const Case& c : {Case{0, "0%"}, Case{0.25f, "25%"}, Case{0.29f, "29%"},
                          Case{0.999f, "99%"}, Case{0.99999f, "99%"}, Case{1, "100%"}})
        EXPECT_EQ(ReFeul::percentLabel(c.fill), c.label) << c.fill;

    Gameplay g(6, 1);
    g.frames(1);  // the chore's first frame follows the level set-up that shows it
    EXPECT_TRUE(g.shown("/HUD/Fuel Gauge"));
    double t0 = g.engine->time().time();
    g.enter(kPump, kTractor);
    g.runUntil([&] { return g.shown("/HUD/Refill Panel"); }, 5);
    EXPECT_NEAR(g.engine->time().time() - t0, 2.5, 2 * kFrame);
    auto* bar = g.at("/HUD/Refill Panel/Bar/Fill").getComponent<eng::Image>();
    auto* label = g.at("/HUD/Fuel Gauge/Percent").getComponent<eng::Text>();
    auto step = [&](int i) { return g.shown("/HUD/Fuel Gauge/Steps/Step " + std::to_string(i)); };
    Finger f{g};
    f.down("/HUD/Refill Panel/Refill Button");
    // Lets the press land first, so the loop below starts with the button already held.
    g.frames(1);
    std::string seenHalf;
    // Every frame of holding: the bars and the label match the fill of that frame.
    while (g.shown("/HUD/Refill Panel")) {
        // The frame runs before the checks, so the frame that fills the tank and hides the panel
        // is checked as well.
        g.frames(1);
        float fill = bar->fillAmount;
        // The first two bars need the fill to be past their mark, the last needs it to reach 1. At
        // exactly 0.25 none is lit, at 0.6 the first two are, and at 1 all three.
        ASSERT_EQ(step(0), fill > 0.25f) << fill;
        ASSERT_EQ(step(1), fill > 0.5f) << fill;
        ASSERT_EQ(step(2), fill >= 1.0f) << fill;
        // The whole percent reached, and 100% only for a full tank.
        int percent = fill >= 1.0f ? 100 : std::min(99, static_cast<int>(fill * 100.0f + 1e-4f));
        ASSERT_EQ(label->text, std::to_string(percent) + "%") << fill;
        // Keeps the label from the first frame at half full. The slack of 1e-4 is there because a
        // fill summed frame by frame can stop just short of 0.5.
        if (seenHalf.empty() && fill >= 0.5f - 1e-4f) seenHalf = label->text;
    }
    EXPECT_EQ(seenHalf, "50%");
    f.up();
    EXPECT_EQ(label->text, "100%");
    EXPECT_EQ(shots(g, "win"), 1);
    EXPECT_TRUE(g.at("/Farm/Fueling/Attendant").getComponent<eng::Animator>()->enabled());
    auto* refuel = g.at(kPump).getComponent<ReFeul>();
    // Called directly, because the panel is hidden by now and a pointer event could not reach its
    // button.
    refuel->OnPointerDown();  // a press after the tank is full changes nothing
    g.frames(2);
    refuel->OnPointerUp();
    EXPECT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(shots(g, "win"), 1);
    EXPECT_NEAR(untilCompleted(g), 5, 2 * kFrame);
    // 2.5 seconds until the panel, 2 of holding and 5 after the tank is full give the 9.5 expected
    // here.
    EXPECT_NEAR(g.engine->time().time() - t0, 7.5 + 2, 4 * kFrame);
    g.seconds(0.1);
    EXPECT_TRUE(g.shown("/Panels/Skin Unlocked Panel/Tractor Display/Tractor Y"));
}

TEST(Washing, DirtyFromTheStartAndTwoHundredFiftyStepsWash) {
    Gameplay g(8, 1);
    g.frames(2);
    // Body and wheel are both checked: they share the dirty material now but must each get a
    // different one back after the wash.
    auto* body = g.at(kTractor + "/Body").getComponent<eng::Renderer>();
    EXPECT_EQ(body->material().name, "tractor_dirty");
    EXPECT_EQ(g.at(kTractor + "/Wheel RL").getComponent<eng::Renderer>()->material().name,
              "tractor_dirty");
    EXPECT_TRUE(g.shown("/HUD/Color Switch Panel"));
    g.enter(kWash, kTractor);
    // No repainting the dirt away mid-wash, and no colour panel over the scrub area.
    EXPECT_FALSE(g.shown("/HUD/Color Switch Panel"));
    EXPECT_FALSE(g.shown("/HUD/Color Switch"));
    g.seconds(2.5);
    EXPECT_FALSE(g.at(kTractor + "/Farmer").activeInHierarchy());
    EXPECT_TRUE(g.shown("/Farm/Washing/Wash Farmer"));
    EXPECT_TRUE(g.shown("/Cameras/Tractor Wash Cam"));
    g.enter(kWash, kTractor);  // parked inside the wash place again: nothing more
    g.runUntil([&] { return g.shown("/HUD/Wash Panel"); }, 3);
    auto& ui = *g.at("/HUD/Wash Panel/Scrub Area").getComponent<WashTractorUI>();
    auto* wash = g.at(kWash).getComponent<WashVehicle>();
    auto* bubble = g.at("/HUD/Wash Panel/Bubbles 1").getComponent<eng::Image>();
    // Runs 249 steps, one short of clean. Each adds 0.004, so the bubbles stand at 0.996 and the
    // next step reaches 1. The steps are called directly because finger strokes would not give an
    // exact count.
    for (int i = 1; i < 250; ++i) ui.ScrubStep();
    EXPECT_FALSE(wash->washed());
    EXPECT_FLOAT_EQ(bubble->color.w, 0.004f * 249);
    ui.ScrubStep();
    EXPECT_TRUE(wash->washed());
    // No frame is run after the last step, so the panel, the materials, the dance and its sound
    // must all change within that call.
    EXPECT_FALSE(g.shown("/HUD/Wash Panel"));
    EXPECT_EQ(body->material().name, "tractor_yellow");
    EXPECT_EQ(g.at(kTractor + "/Wheel RL").getComponent<eng::Renderer>()->material().name, "wheel");
    EXPECT_TRUE(g.at("/Farm/Washing/Wash Farmer").getComponent<eng::Animator>()->getBool("Dance"));
    EXPECT_EQ(shots(g, "dance"), 1);
    ui.ScrubStep();  // nothing more once washed
    EXPECT_EQ(shots(g, "dance"), 1);
    EXPECT_NEAR(untilCompleted(g), 7, 2 * kFrame);
}

TEST(Washing, ScrubbingCountsFingerTravelNotEvents) {
    // The same strokes reported in few or many pointer events wash the same amount.
    float fills[2];
    for (int events : {4, 40}) {
        Gameplay g(8, 1, "scrub");
        g.enter(kWash, kTractor);
        g.runUntil([&] { return g.shown("/HUD/Wash Panel"); }, 6);
        auto* bar = g.at("/HUD/Wash Panel/Bar/Fill").getComponent<eng::Image>();
        Finger f{g};
        for (int stroke = 0; stroke < 4; ++stroke) {
            f.down("/HUD/Wash Panel/Scrub Area");
            // Strokes alternate right and left, 400 units each, so both runs travel 1600 in all: 4
            // moves of 100 or 40 moves of 10 per stroke.
            for (int i = 0; i < events; ++i) f.move((stroke % 2 ? -400.0f : 400.0f) / events);
            f.up();
            g.frames(1);
        }
        // The comparison serves as the index: 0 for the run with 4 events, 1 for the run with 40.
        fills[events == 40] = bar->fillAmount;
        EXPECT_FALSE(g.shown("/HUD/Wash Panel/Scrub Area/Hand"));
    }
    // Without this lower limit, two bars that never moved would count as equal and pass.
    EXPECT_GT(fills[0], 0.1f);
    EXPECT_NEAR(fills[0], fills[1], 0.0041f);  // at most one step apart
}

TEST(Eggs, TwentySevenSecondsWithNoInput) {
    Gameplay g(10, 1);
    auto& farmer = g.at("/Farm/Egg/Egg Farmer");
    auto& eggs = g.at("/Farm/Egg/Eggs");
    auto& carrier = g.at("/Farm/Egg/After Pick Position");
    double t0 = g.engine->time().time();
    g.enter(kHens, kTractor);
    EXPECT_TRUE(g.shown("/Farm/Egg/Eggs"));
    EXPECT_TRUE(g.shown("/Farm/Egg/Egg Drop Marker"));
    g.seconds(2.6);
    EXPECT_TRUE(g.shown("/Cameras/Pick Egg Cam"));
    EXPECT_FALSE(g.engine->ui().shown(g.at("/HUD/Pause Button")));
    glm::vec3 reset = g.at(kTractor).transform().position();
    EXPECT_NEAR(reset.x, 271.0f, 0.01f);
    EXPECT_NEAR(reset.z, 220.0f, 0.01f);
    // This contact comes about 2.6 seconds in. If it restarted the timetable, the hand-over below
    // would come that much later than 13 seconds and fail the check.
    g.enter(kHens, kTractor);  // a late contact does not start the timetable again
    // Being parented to the carrier marks the end of the picking part, 13 seconds after arrival.
    // The 14 seconds measured from here bring the total to 27.
    g.runUntil([&] { return farmer.transform().parent() == &carrier.transform(); }, 12);
    EXPECT_NEAR(g.engine->time().time() - t0, 13, 3 * kFrame);
    auto& cam = g.at("/Cameras/Pick Egg Cam");
    glm::vec3 spot = carrier.transform().position();
    EXPECT_NEAR(glm::distance(farmer.transform().position(), spot), 0.0f, 0.05f);
    EXPECT_NEAR(cam.transform().position().y, spot.y + 3.5f, 0.05f);
    EXPECT_TRUE(cam.getComponent<eng::SmoothFollow>()->enabled());
    // The eggs hang under the farmer, and the farmer under the carrier, so moving the carrier
    // takes all of them along.
    EXPECT_EQ(eggs.transform().parent(), &farmer.transform());
    EXPECT_NEAR(untilCompleted(g, 20), 14, 3 * kFrame);
    // The farmer walked off with the eggs, and the camera came along.
    glm::vec3 walked = farmer.transform().position();
    EXPECT_GT(glm::distance(walked, spot), 10.0f);
    // The camera started 3.5 above the spot and the farmer has gone more than 10 away, so staying
    // within 9 of the farmer shows that it followed.
    EXPECT_LT(glm::distance(cam.transform().position(), walked), 9.0f);
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

// Space, Enter or a gamepad's A, held for the frames until `done` (at most `seconds`).
bool holdKeyUntil(test::Gameplay& g, const std::function<bool()>& done, double seconds) {
    // A limit of 3 seconds gives at most 180 frames. The key is set again before each one, and
    // done() is asked only after the frame has run, so even a condition that already holds costs
    // one frame.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        g.backend->pendingInput().action = true;
        g.engine->runFrame();
        if (done()) return true;
    }
    return false;
}

TEST(HoldKey, WorksTheShownHoldButtonOrScrubAreaOnly) {
    struct Case {
        int mode;
        std::string volume, panel, bar;
        double seconds;
    };
    // The seconds are upper limits, not expected times: a full tank takes about 2 seconds of
    // holding, so 3 leaves room to spare.
    for (const Case& c : {Case{6, kPump, "/HUD/Refill Panel", "/HUD/Refill Panel/Bar/Fill", 3},
                          Case{8, kWash, "/HUD/Wash Panel", "/HUD/Wash Panel/Bar/Fill", 10}}) {
        test::Gameplay g(c.mode, 1, "holdkey");
        auto* bar = g.at(c.bar).getComponent<eng::Image>();
        g.enter(c.volume, kTractor);
        // Held while the panel is still hidden: nothing to press.
        holdKeyUntil(
            g, [] { return false; }, 1);
        // The key was down for 60 frames with the panel hidden. Exactly zero is required, since
        // even one frame of filling would mean that a hidden button can be worked.
        EXPECT_EQ(bar->fillAmount, 0.0f) << c.panel;
        g.runUntil([&] { return g.shown(c.panel); }, 6);
        EXPECT_TRUE(holdKeyUntil(
            g, [&] { return !g.shown(c.panel); }, c.seconds))
            << c.panel;
        // The wait ended because the panel closed, so this makes sure that it closed on a full bar
        // and for no other reason.
        EXPECT_EQ(bar->fillAmount, 1.0f) << c.panel;
    }
}

}  // namespace
}  // namespace fd
