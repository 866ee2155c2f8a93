/*
 * Plays the corn harvest by trigger entries instead of driving, and checks when patches count, how
 * the first entry to the field halts the harvester, and when the cutter's reel turns. Work needs
 * two steps in order: the harvester enters the field, then MachineStart runs. After that, touching
 * a patch swaps it for its stubble and moves the progress on, until the last one ends the task.
 */
#include "../gameplay/GameplayFixture.h"
#include "fieldwork/Harvest.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "rewards/SwitchSkin.h"

namespace fd {
namespace {

using test::Gameplay;

const std::string kHarvester = "/Vehicles/Harvester";
// The patches, named as the repeat names its copies.
std::string crop(int i) {
    return "/Farm/Corn/Levels/Level 4 Harvesting/Crops/Crop (" + std::to_string(i) + ")";
}
// Shares its index with crop(), so patch i and the stubble it leaves can be checked as a pair.
std::string stubble(int i) {
    return "/Farm/Corn/Levels/Level 4 Harvesting/Crops/Stubble (" + std::to_string(i) + ")";
}
const std::string kField = "/Farm/Corn/Field Trigger";

// Built anew for each test, so patches cut or entries made in one do not carry into the next.
struct Harvesting : ::testing::Test {
    Gameplay g{5, 4, "harvest"};
    eng::VehicleController& vc() {
        return *g.at(kHarvester).getComponent<eng::VehicleController>();
    }
    float drag() { return g.at(kHarvester).getComponent<eng::RigidBody>()->drag(); }
    eng::TweenAnimation& reel() {
        return *g.at(kHarvester + "/Cutter/Reel").getComponent<eng::TweenAnimation>();
    }
};

TEST_F(Harvesting, PatchesCountOnlyWhileTheCutterRunsAndTheTaskEndsAtTwenty) {
    g.enter(kHarvester, crop(0));  // before the field: the task has not started
    EXPECT_TRUE(g.shown(crop(0)));
    g.enter(kField, kHarvester);
    g.gc().MachineStart();
    ASSERT_TRUE(g.gc().levelTask->doTask);
    // Twenty patches make 5% each: the first gives 5%, and the tenth, at i = 9, gives 50%.
    for (int i = 0; i < 20; ++i) {
        g.enter(kHarvester, crop(i));
        EXPECT_FALSE(g.shown(crop(i)));
        EXPECT_TRUE(g.shown(stubble(i)));  // the cut patch leaves its stubble
        if (i == 0) {
            EXPECT_EQ(g.gc().progressText->text, "5%");
        }
        if (i == 9) {
            EXPECT_EQ(g.gc().progressText->text, "50%");
        }
    }
    EXPECT_EQ(g.gc().progressText->text, "100%");
    // Exactly twenty, so the touch of patch 0 before the field was entered added nothing.
    EXPECT_FLOAT_EQ(g.at(kHarvester).getComponent<Harvest>()->collection(), 20.0f);
    EXPECT_FALSE(g.gc().levelTask->doTask);
    EXPECT_FALSE(vc().controllable);
    EXPECT_FLOAT_EQ(drag(), 0.5f);
    EXPECT_FALSE(g.shown("/HUD/Controls"));
    // MachineStop was not called here: the end of the task stops the reel itself.
    EXPECT_FALSE(reel().isPlaying());
    // The field grows just the twenty: the last one cut is the end of the crop.
    EXPECT_EQ(g.at("/Farm/Corn/Levels/Level 4 Harvesting/Crops").transform().children().size(), 40u)
        << "twenty patches and their stubble";
    g.seconds(1.05);
    EXPECT_TRUE(g.shown("/Cameras/Field Cam"));
}

TEST_F(Harvesting, TheFirstEntryStopsTheHarvesterOnceAndLaterEntriesDoNot) {
    g.enter(kField, kHarvester);
    EXPECT_TRUE(g.shown("/HUD/Engine Switch"));
    EXPECT_TRUE(g.shown("/HUD/Progress Circle"));
    EXPECT_FALSE(g.shown("/HUD/Attach Hint"));
    g.seconds(0.95);
    EXPECT_TRUE(vc().controllable);
    g.seconds(0.1);  // 1 s in: stopped
    EXPECT_FALSE(vc().controllable);
    EXPECT_FLOAT_EQ(drag(), 2.0f);
    g.seconds(1.0);  // 2 s in: free again
    EXPECT_TRUE(vc().controllable);
    EXPECT_FLOAT_EQ(drag(), 0.01f);
    g.exit(kField, kHarvester);
    g.enter(kField, kHarvester);
    // Checked 1.05 s after the second entry, inside the stretch from 1 s to 2 s when a first entry
    // holds the harvester, so a repeated stop would show.
    g.seconds(1.05);
    EXPECT_TRUE(vc().controllable);
    EXPECT_FLOAT_EQ(drag(), 0.01f);
}

TEST_F(Harvesting, TheCutterTurnsOnlyWhileTheMachineRuns) {
    g.frames(1);
    EXPECT_FALSE(reel().isPlaying());
    g.enter(kField, kHarvester);
    g.gc().MachineStart();
    EXPECT_TRUE(reel().isPlaying());
    g.gc().MachineStop();
    EXPECT_FALSE(reel().isPlaying());
}

}  // namespace
}  // namespace fd
