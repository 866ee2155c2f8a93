/*
 * Plays the field levels on the gameplay scene and checks what the player would see and what the
 * controller holds. A test builds a Gameplay from a mode and a level, delivers trigger contacts
 * with enter and exit, and lets time run with frames or seconds before it looks. The usual path is
 * hitching a tool, MachineStart, then contacts with pieces or arrows that raise levelTask's
 * progress until the work ends and the vehicle is parked. The flags fieldEntered and doTask carry
 * the state between these steps, so the order of the calls matters.
 */
#include "GameplayFixture.h"
#include "fieldwork/Plough.h"
#include "gameplay/CamManagement.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Effects.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/TractorController.h"

namespace fd {
namespace {

using test::Gameplay;

const std::string kField = "/Farm/Wheat/Field Trigger";
const std::string kHitch = "/Vehicles/Tractor/Hitch";
// This path exists only after hitching, which moves the plough from the farm's Tools to the
// tractor. Looking the trail up before then needs the path under Tools.
const std::string kTrail = "/Vehicles/Tractor/Wheat Plough/Trail 0";

// The component is dereferenced without a check, so the path must name an object that carries a
// TrailEmitter.
bool trailOn(Gameplay& g, const std::string& path) {
    return g.at(path).getComponent<eng::TrailEmitter>()->emitting;
}

TEST(LevelSetUp, PloughingShowsTheWheatContentAndHandsTheTractorOver) {
    Gameplay g(1, 1);
    EXPECT_TRUE(g.shown("/Farm/Wheat"));
    EXPECT_FALSE(g.shown("/Farm/Rice"));
    EXPECT_TRUE(g.shown("/Farm/Wheat/Levels/Level 1 Ploughing"));
    EXPECT_FALSE(g.shown("/Farm/Wheat/Levels/Level 2 Seeding"));
    EXPECT_TRUE(g.shown("/Farm/Wheat/Tools/Wheat Plough"));
    EXPECT_FALSE(g.shown("/Farm/Wheat/Tools/Wheat Seeder"));
    EXPECT_TRUE(g.shown("/HUD/Controls"));
    auto* vc = g.at("/Vehicles/Tractor").getComponent<eng::VehicleController>();
    EXPECT_TRUE(vc->controllable);
    EXPECT_TRUE(vc->engineRunning);
    // Drag tells a drivable tractor from a parked one: 0.01 here, 2.0 when the level hands over to
    // the harvester, and 0.5 once the ploughing is done.
    EXPECT_FLOAT_EQ(g.at("/Vehicles/Tractor").getComponent<eng::RigidBody>()->drag(), 0.01f);
    auto* follow = g.at("/Cameras/Follow Camera").getComponent<eng::FollowCamera>();
    EXPECT_EQ(follow->target.get(), &g.at("/Vehicles/Tractor"));
    EXPECT_EQ(g.engine->time().timeScale(), 1.0f);
}

// The steering choice saved by an earlier run picks the controls the level starts with.
TEST(LevelSetUp, SavedControlPicksButtonsOrWheel) {
    // Only 1 picks the buttons. The values 0 and -5 stand for a save with an unexpected choice:
    // they fall to the wheel just as 2 does, and the stored number must stay as it was, not be
    // corrected to 1 or 2.
    for (int control : {1, 2, 0, -5}) {
        GameData saved;
        saved.control = control;
        Gameplay g(saved, 3, 2, "control");
        EXPECT_EQ(g.shown("/HUD/Controls/Left Button"), control == 1) << control;
        EXPECT_EQ(g.shown("/HUD/Controls/Right Button"), control == 1) << control;
        EXPECT_EQ(g.shown("/HUD/Controls/Steer Wheel"), control != 1) << control;
        EXPECT_EQ(SaveGameData::instance->gameData.control, control);
    }
}

// Exactly one of the two vehicles may answer the controls, so the test checks both sides of the
// handover as well as the camera's target.
TEST(LevelSetUp, HarvestingParksTheTractorAndFollowsTheHarvester) {
    Gameplay g(5, 4);
    auto* tractor = g.at("/Vehicles/Tractor").getComponent<eng::VehicleController>();
    EXPECT_FALSE(tractor->controllable);
    EXPECT_FLOAT_EQ(g.at("/Vehicles/Tractor").getComponent<eng::RigidBody>()->drag(), 2.0f);
    EXPECT_TRUE(g.at("/Vehicles/Harvester").getComponent<eng::VehicleController>()->controllable);
    EXPECT_EQ(g.at("/Cameras/Follow Camera").getComponent<eng::FollowCamera>()->target.get(),
              &g.at("/Vehicles/Harvester"));
}

TEST(LevelSetUp, SellingAGrainCropUsesTheTrolleyAndTheGrainHarvester) {
    // Mode 3 grows rice, which is why the harvester is expected at the rice marker below.
    Gameplay g(3, 5);
    EXPECT_FALSE(g.shown("/Vehicles/Tractor"));
    EXPECT_FALSE(g.shown("/Vehicles/Harvester"));
    EXPECT_TRUE(g.shown("/Vehicles/Trolley Tractor"));
    EXPECT_TRUE(g.shown("/Vehicles/Grain Collect Harvester"));
    glm::vec3 spot =
        g.at("/Markers/Grain Collect Position/Grain Collect Position Rice").transform().position();
    glm::vec3 h = g.at("/Vehicles/Grain Collect Harvester").transform().position();
    EXPECT_NEAR(glm::distance(spot, h), 0.0f, 1e-3f);
    EXPECT_FALSE(g.shown("/HUD/Color Switch"));
}

// The camera must change its target together with the vehicle, or it would go on following a
// tractor that is hidden.
TEST(LevelSetUp, WoodHaulingHidesTheTractorAndFollowsTheTrolley) {
    Gameplay g(4, 1);
    EXPECT_FALSE(g.shown("/Vehicles/Tractor"));
    EXPECT_TRUE(g.shown("/Vehicles/Trolley Tractor"));
    EXPECT_EQ(g.at("/Cameras/Follow Camera").getComponent<eng::FollowCamera>()->target.get(),
              &g.at("/Vehicles/Trolley Tractor"));
}

// One trigger contact does the whole hitching: parent, pose, material, camera distance, HUD and
// sound. The contact is delivered directly, so the tractor need not be driven to the tool.
TEST(Hitching, TheSeederSnapsToItsPoseAndReadiesTheSwitch) {
    Gameplay g(1, 2);
    g.enter(kHitch, "/Farm/Wheat/Tools/Wheat Seeder");
    auto& seeder = g.at("/Vehicles/Tractor/Wheat Seeder");  // re-parented under the tractor
    glm::vec3 pose = g.at("/Vehicles/Tractor/Seeder Pose").transform().position();
    EXPECT_NEAR(glm::distance(seeder.transform().position(), pose), 0.0f, 1e-3f);
    EXPECT_EQ(seeder.getComponent<eng::Renderer>()->material().name, "machine_seeder");
    EXPECT_TRUE(g.shown("/Farm/Wheat/Field Arrow"));
    EXPECT_FLOAT_EQ(
        g.at("/Cameras/Follow Camera").getComponent<eng::FollowCamera>()->followDistance, 8.0f);
    EXPECT_TRUE(g.shown("/HUD/Engine Switch"));
    EXPECT_TRUE(g.shown("/HUD/Progress Circle"));
    EXPECT_FALSE(g.shown("/HUD/Attach Hint"));
    EXPECT_TRUE(g.gc().levelTask->fieldEntered) << "hitched: the switch starts it at once";
    // The body is kinematic right after the hitch and is released within a quarter of a second.
    // Tests that drive or check the body afterwards first wait 0.3 s for this.
    auto* rb = g.at("/Vehicles/Tractor").getComponent<eng::RigidBody>();
    EXPECT_TRUE(rb->isKinematic());
    g.seconds(0.25);
    EXPECT_FALSE(rb->isKinematic());
    // This has to be an ASSERT: with an empty list the next line would read past its end.
    ASSERT_EQ(g.backend->nullAudio().oneShots().size(), 1u);
    EXPECT_EQ(g.backend->nullAudio().oneShots()[0].clip, "click");
}

// The harvester touches the same hitch but is no tool. Checking the switch, the flag and the sound
// shows that the contact was turned down before any part of the hitching ran.
TEST(Hitching, AnyOtherTagChangesNothing) {
    Gameplay g(1, 1);
    g.enter(kHitch, "/Vehicles/Harvester");
    EXPECT_FALSE(g.shown("/HUD/Engine Switch"));
    EXPECT_FALSE(g.gc().levelTask->fieldEntered);
    EXPECT_TRUE(g.backend->nullAudio().oneShots().empty());
}

// Each test starts with the wheat plough already hitched, and so with fieldEntered already set.
// GoogleTest builds a new fixture object for each test, so progress and flags don't carry over
// from one to the next.
class Ploughing : public ::testing::Test {
  protected:
    Gameplay g{1, 1, "plough"};
    void SetUp() override { g.enter(kHitch, "/Farm/Wheat/Tools/Wheat Plough"); }
    std::string plough() const { return "/Vehicles/Tractor/Wheat Plough"; }
    std::string piece(int i) const {
        // The pieces are one repeat: "Piece (0)" to "Piece (32)".
        return "/Farm/Wheat/Levels/Level 1 Ploughing/Pieces/Piece (" + std::to_string(i) + ")";
    }
    std::string progressText() { return g.gc().progressText->text; }
    // Drives onto the middle of the field at once; the physics reports the contacts.
    void onField() {
        eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
        glm::vec3 c = g.at("/Farm/Wheat/Field").transform().position();
        // Only x and z change; the tractor keeps its own height so that it is not sunk into the
        // ground or left in the air. The frames that follow give the physics time to report the
        // new contacts.
        tractor.transform().setPosition({c.x, tractor.transform().position().y, c.z});
        g.frames(2);
    }
    void throttleFor(double s) {
        // Counts in frames at 60 a second, with the fraction cut off: 1.5 s gives 90 frames. The
        // throttle is set anew before each frame.
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            g.backend->pendingInput().throttle = 1;
            g.frames(1);
        }
    }
};

// Out of the field the switch stays on, so it does not look as if it had to be pressed
// again; once the field has been reached and left, the HUD says where to go. On the way
// there it says nothing: there is no field to go back to yet, and the marker leads.
TEST_F(Ploughing, SwitchOutsideTheFieldOnlyArmsTheMachine) {
    // Hitching has set this flag, so it is cleared here to put the machine outside the field.
    // Otherwise MachineStart would begin the work at once.
    g.gc().levelTask->fieldEntered = false;
    g.gc().MachineStart();
    EXPECT_TRUE(g.gc().levelTask->doTask);
    EXPECT_NEAR(g.at(plough()).transform().localPosition.y, -0.63f, 1e-3f) << "still lifted";
    // Longer than the 1.1 s that lowering is given elsewhere, so a plough that had wrongly begun
    // to go down would be laying its trail by now.
    g.seconds(1.5);
    EXPECT_FALSE(trailOn(g, kTrail));
    EXPECT_TRUE(g.shown("/HUD/Engine Switch/Switch On"));
    EXPECT_FALSE(g.shown("/HUD/Engine Switch/Field Hint")) << "\"back\" before the field";
    // Entering the field starts it by itself.
    onField();
    EXPECT_TRUE(g.shown("/HUD/Engine Switch/Switch On"));
    EXPECT_FALSE(g.shown("/HUD/Engine Switch/Field Hint"));
    g.seconds(1.1);
    EXPECT_TRUE(trailOn(g, kTrail));
    g.exit(kField, plough());
    g.frames(1);
    ASSERT_TRUE(g.shown("/HUD/Engine Switch/Field Hint"));
    EXPECT_EQ(g.at("/HUD/Engine Switch/Field Hint").getComponent<eng::Text>()->text,
              "back to the field");
    EXPECT_TRUE(g.shown("/HUD/Engine Switch/Switch On"));
}

// Leaving stops the trail at once and clears fieldEntered, but doTask stays set. That is why
// coming back lowers the plough without a second MachineStart. The local height is -0.63 when
// lifted and -1.15 when lowered.
TEST_F(Ploughing, LeavingTheFieldLiftsThePloughAndComingBackLowersIt) {
    onField();
    g.gc().MachineStart();
    g.seconds(1.1);
    EXPECT_TRUE(trailOn(g, kTrail));
    g.exit(kField, plough());
    EXPECT_FALSE(trailOn(g, kTrail));
    EXPECT_FALSE(g.gc().levelTask->fieldEntered);
    EXPECT_TRUE(g.gc().levelTask->doTask);
    g.seconds(1.1);
    glm::vec3 up = g.at(plough()).transform().localPosition;
    EXPECT_NEAR(up.y, -0.63f, 1e-3f);
    EXPECT_NEAR(up.z, -2.83f, 1e-3f);
    // Back within 3 s: the marker that leads back stays hidden.
    g.enter(kField, plough());
    // Lowering takes about a second and the trail waits for it: still off after 0.5 s, on after
    // 1.1 s.
    g.seconds(0.5);
    EXPECT_FALSE(trailOn(g, kTrail));
    g.seconds(0.6);
    EXPECT_TRUE(trailOn(g, kTrail));
    // Now 3.6 s have passed since the return and 4.7 s since leaving. A three-second countdown
    // that the return had failed to cancel would have shown the marker by this point.
    g.seconds(2.5);
    EXPECT_FALSE(g.shown("/Farm/Wheat/Check Back"));
    glm::vec3 down = g.at(plough()).transform().localPosition;
    EXPECT_NEAR(down.y, -1.15f, 1e-3f);
}

// Switched on just after hitching, the plough lays no furrow on the grass before the field,
// and its furrows start at the field's edge.
TEST_F(Ploughing, FurrowsAreLaidOnlyOnTheField) {
    g.seconds(0.3);
    g.gc().MachineStart();
    throttleFor(2);
    auto* trail = g.at(kTrail).getComponent<eng::TrailEmitter>();
    EXPECT_FALSE(trail->emitting);
    EXPECT_TRUE(trail->points().empty() && trail->finishedSegments().empty());
    onField();
    // Reaching the field showed the objective, which holds the tractor. Releasing just that hold
    // lets it drive on without going through the panel's closing and loading pause.
    g.gc().holdVehicle(GameController::Hold::Objective, false);  // read and gone
    g.seconds(1.1);
    throttleFor(1.5);
    EXPECT_TRUE(trail->emitting);
    // Every point laid so far lies on the field.
    const glm::vec3 c = g.at("/Farm/Wheat/Field").transform().position();
    size_t n = 0;
    auto check = [&](const std::deque<glm::vec3>& run) {
        for (const glm::vec3& p : run) {
            ++n;
            // The limits are measured from the field's centre, so points may spread over 40 units
            // in x and 56 in z.
            EXPECT_LE(std::abs(p.x - c.x), 20.0f);
            EXPECT_LE(std::abs(p.z - c.z), 28.0f);
        }
    };
    check(trail->points());
    for (const auto& run : trail->finishedSegments()) check(run);
    // Without a minimum count the check above would also pass on an empty trail.
    EXPECT_GT(n, 3u);
}

TEST_F(Ploughing, StayingOutThreeSecondsShowsTheWayBack) {
    g.gc().MachineStart();
    // Nothing re-enters the field here, so the countdown runs out; 3.1 s is just past its three
    // seconds.
    g.exit(kField, plough());
    g.seconds(3.1);
    EXPECT_TRUE(g.shown("/Farm/Wheat/Check Back"));
}

TEST_F(Ploughing, TheFirstEntryShowsTheObjectiveOnceAndFreezesTheTractor) {
    g.seconds(0.3);  // the hitch freeze is over
    auto* rb = g.at("/Vehicles/Tractor").getComponent<eng::RigidBody>();
    g.enter(kField, "/Vehicles/Tractor");
    EXPECT_TRUE(g.shown("/Panels/Field Panel") || g.at("/Panels/Field Panel").activeSelf());
    EXPECT_EQ(g.gc().fieldText->text,
              "Attach The Plough And Traverse All The Arrows To Complete Ploughing");
    EXPECT_FALSE(g.shown("/HUD/Controls"));
    EXPECT_TRUE(rb->isKinematic());
    g.seconds(0.3);
    EXPECT_TRUE(rb->isKinematic()) << "held while the objective shows";
    g.gc().CloseFieldUI();  // its OK
    EXPECT_FALSE(rb->isKinematic()) << "OK lets go";
    g.seconds(2.5);
    EXPECT_FALSE(g.at("/Panels/Field Panel").activeSelf());
    // The second entry must neither reopen the panel nor freeze the body, since the objective is
    // shown once per level.
    g.enter(kField, "/Vehicles/Tractor");
    EXPECT_FALSE(g.at("/Panels/Field Panel").activeSelf());
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FALSE(g.shown("/Farm/Wheat/Checkpoints"));
}

// The objective and the pause hold the tractor alike; resuming under the objective keeps it
// standing until OK, and OK under a pause leaves it to the pause.
TEST_F(Ploughing, TheObjectiveAndThePauseHoldTheTractorUntilBothLetGo) {
    g.seconds(0.3);
    auto* rb = g.at("/Vehicles/Tractor").getComponent<eng::RigidBody>();
    g.enter(kField, "/Vehicles/Tractor");
    g.gc().GamePaused();
    g.gc().GameResumed();
    g.seconds(0.3);
    EXPECT_TRUE(rb->isKinematic()) << "the objective still shows";
    g.gc().CloseFieldUI();
    EXPECT_FALSE(rb->isKinematic());

    g.gc().GamePaused();
    // Takes and drops the objective's hold while the pause has its own. If both shared a single
    // flag, dropping one would free the tractor under the pause.
    g.gc().holdVehicle(GameController::Hold::Objective, true);
    g.gc().holdVehicle(GameController::Hold::Objective, false);
    EXPECT_TRUE(rb->isKinematic()) << "still paused";
    g.gc().GameResumed();
    EXPECT_FALSE(rb->isKinematic());
}

// Progress counts pieces and the text shows the share of 33, rounded down: 1/33 is 3.03, shown as
// 3%, and 32/33 is 96.97, shown as 96%. Rounding to nearest would show 97%.
TEST_F(Ploughing, PiecesCountOnceWhileTheTaskRunsAndShowFlooredPercentages) {
    g.exit(piece(0), plough());  // machine off: not counted, still countable later
    EXPECT_FLOAT_EQ(g.gc().levelTask->progress, 0.0f);
    g.gc().MachineStart();
    g.exit(piece(0), plough());
    g.exit(piece(0), plough());
    EXPECT_FLOAT_EQ(g.gc().levelTask->progress, 1.0f);
    EXPECT_EQ(progressText(), "3%");
    EXPECT_TRUE(g.shown(piece(0) + "/Ploughed"));
    g.exit(piece(1), "/Vehicles/Tractor");  // wrong tag
    EXPECT_FLOAT_EQ(g.gc().levelTask->progress, 1.0f);
    // Piece 1 is among these 31, so the tractor's pass over it did not use it up. With piece 0
    // that makes 32, one short of the end, and the task must still run.
    for (int i = 1; i < 32; ++i) g.exit(piece(i), plough());
    EXPECT_EQ(progressText(), "96%");
    EXPECT_TRUE(g.gc().levelTask->doTask);
    g.exit(piece(32), plough());
    EXPECT_EQ(progressText(), "100%");
    EXPECT_FLOAT_EQ(g.gc().progressFill->fillAmount, 1.0f);
    EXPECT_FALSE(g.gc().levelTask->doTask);
    EXPECT_FALSE(g.shown("/HUD/Controls"));
    EXPECT_FALSE(g.shown("/Farm/Wheat/Plough Arrows"));
    auto* vc = g.at("/Vehicles/Tractor").getComponent<eng::VehicleController>();
    EXPECT_FALSE(vc->controllable);
    EXPECT_FLOAT_EQ(g.at("/Vehicles/Tractor").getComponent<eng::RigidBody>()->drag(), 0.5f);
    // A piece crossed again after the end counts nothing; none is left unploughed.
    g.exit(piece(5), plough());
    EXPECT_FLOAT_EQ(g.gc().levelTask->progress, 33.0f);
    EXPECT_EQ(g.at("/Farm/Wheat/Levels/Level 1 Ploughing/Pieces").transform().children().size(), 33u);
    // The camera cut comes exactly one second later, the completion 3.5 s after it.
    g.seconds(0.95);
    EXPECT_FALSE(g.shown("/Cameras/Field Cam"));
    auto* music = g.at("/Sound").getComponent<eng::AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    g.seconds(0.1);
    EXPECT_TRUE(g.shown("/Cameras/Field Cam"));
    EXPECT_FALSE(g.shown("/Cameras/Follow Camera"));
    EXPECT_FALSE(music->isPlaying());  // the crop-done cue plays alone
    glm::vec3 view = g.at("/Cameras/Wheat Upper Cam").transform().position();
    EXPECT_NEAR(glm::distance(g.at("/Cameras/Field Cam").transform().position(), view), 0.0f,
                1e-3f);
    EXPECT_FALSE(g.gc().canvasHub->enabled());
    g.seconds(3.4);
    EXPECT_FALSE(g.gc().levelCompletedRan());
    g.seconds(0.15);
    EXPECT_TRUE(g.gc().levelCompletedRan());
}

// Seeding counts when the seeder enters an arrow, whereas ploughing and watering count when the
// tool leaves a piece. An arrow touched with the machine off is not used up: the loop below still
// gets its 20% from arrow 0.
TEST(Seeding, ArrowsCountWhenTouchedWhileSeeding) {
    Gameplay g(7, 2, "seed");
    g.enter(kHitch.substr(0), "/Farm/Sunflower/Tools/Sunflower Seeder");
    std::string seeder = "/Vehicles/Tractor/Sunflower Seeder";
    std::string arrow = "/Farm/Sunflower/Levels/Level 2 Seeding/Arrows/Arrow ";
    g.enter(seeder, arrow + "0");  // machine off: the arrow stays
    EXPECT_TRUE(g.shown(arrow + "0"));
    // On the field: rows are laid only there.
    eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
    glm::vec3 c = g.at("/Farm/Sunflower/Field").transform().position();
    tractor.transform().setPosition({c.x, tractor.transform().position().y, c.z});
    // The drills lay seed rows while the seeds flow, and only then.
    auto& drill = *g.at(seeder + "/Drill 0").getComponent<eng::TrailEmitter>();
    g.seconds(0.1);
    EXPECT_FALSE(drill.emitting);
    g.gc().MachineStart();
    EXPECT_TRUE(g.shown(seeder + "/Seeds"));
    g.seconds(0.1);
    EXPECT_TRUE(drill.emitting);
    const char* texts[] = {"20%", "40%", "60%", "80%", "100%"};
    for (int i = 0; i < 5; ++i) {
        g.enter(seeder, arrow + std::to_string(i));
        EXPECT_FALSE(g.shown(arrow + std::to_string(i)));
        EXPECT_EQ(g.gc().progressText->text, texts[i]);
    }
    EXPECT_FALSE(g.gc().levelTask->doTask);
    EXPECT_FALSE(g.shown(seeder + "/Seeds"));
    EXPECT_TRUE(g.shown("/Vehicles/Tractor/Farmer"));  // the driver stays in the parked cab
    // The drills are looked at after a short wait, while the seeds must vanish together with the
    // last arrow.
    g.seconds(0.1);
    EXPECT_FALSE(drill.emitting);
}

TEST(Watering, OnlyThePiecesCountAndArrowsAreJustHidden) {
    Gameplay g(9, 3, "water");
    g.enter(kHitch, "/Farm/Cotton/Tools/Cotton WaterTank");
    std::string tank = "/Vehicles/Tractor/Cotton WaterTank";
    g.gc().MachineStart();
    EXPECT_TRUE(g.shown(tank + "/Spray")) << "hitched, it starts at once";
    // Touching an arrow hides it but adds nothing here. Progress comes from the four patches
    // alone, at 25% each.
    g.enter(tank, "/Farm/Cotton/Levels/Level 3 Watering/Arrows/Arrows 0");
    EXPECT_FALSE(g.shown("/Farm/Cotton/Levels/Level 3 Watering/Arrows/Arrows 0"));
    EXPECT_FLOAT_EQ(g.gc().levelTask->progress, 0.0f);
    const char* texts[] = {"25%", "50%", "75%", "100%"};
    for (int i = 0; i < 4; ++i) {
        g.exit("/Farm/Cotton/Levels/Level 3 Watering/Pieces/Patch " + std::to_string(i), tank);
        EXPECT_EQ(g.gc().progressText->text, texts[i]);
    }
    EXPECT_FALSE(g.gc().levelTask->doTask);
    // Just past the one-second delay before the camera cut, which must use the view of the crop
    // being worked, here cotton's.
    g.seconds(1.05);
    glm::vec3 view = g.at("/Cameras/Cotton Upper Cam").transform().position();
    EXPECT_NEAR(glm::distance(g.at("/Cameras/Field Cam").transform().position(), view), 0.0f,
                1e-3f);
}

// Level 5 has no field work to introduce. The call still sets the text, but it must not take the
// controls away as it does where the panel opens.
TEST(FieldPanel, SellingSetsTheTextButShowsNoPanel) {
    Gameplay g(1, 5, "sell");
    g.gc().FieldPanel();
    EXPECT_EQ(g.gc().fieldText->text, "Collect And Sell The Crop At The Selling Point");
    EXPECT_FALSE(g.at("/Panels/Field Panel").activeSelf());
    EXPECT_TRUE(g.shown("/HUD/Controls"));
}

TEST(FieldPanel, ClosingRunsTheLoadingPauseAndGivesTheControlsBack) {
    Gameplay g(1, 1, "close");
    g.gc().FieldPanel();
    g.gc().CloseFieldUI();
    EXPECT_TRUE(g.gc().canvasPanels->enabled());
    EXPECT_TRUE(g.shown("/Panels/Loading Panel"));
    // Closing has two stages. After about one second the field panel is gone while the loading
    // panel stays; after about two the loading panel and its canvas go too, and the controls are
    // back.
    g.seconds(1.05);
    EXPECT_FALSE(g.at("/Panels/Field Panel").activeSelf());
    EXPECT_TRUE(g.shown("/Panels/Loading Panel"));
    g.seconds(1.0);
    EXPECT_FALSE(g.gc().canvasPanels->enabled());
    EXPECT_FALSE(g.at("/Panels/Loading Panel").activeSelf());
    EXPECT_TRUE(g.shown("/HUD/Controls"));
}

}  // namespace
}  // namespace fd
