/*
 * Plays the selling level through trigger entries and reads the scene at chosen seconds after
 * them. The grain and heap tests send the trolley into the pick-up and check that it comes back
 * loaded, at its marker and under control. The last test loads cotton that way first, because an
 * empty trolley starts no sale, and then follows the sale to the level's end. Times count from a
 * t0 read just before the entry, and until() steps to shortly before and after an expected change,
 * so the checks must stay in order of time.
 */
#include "../gameplay/GameplayFixture.h"
#include "fieldwork/CollectGrain.h"
#include "fieldwork/CottonCarried.h"
#include "fieldwork/SunflowerLoad.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tween.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {
namespace {

using test::Gameplay;

const std::string kTrolley = "/Vehicles/Trolley Tractor";
const std::string kGrainCam = "/Vehicles/Grain Collect Harvester/Grain Collect Cam";
const std::string kDisplay = "/Vehicles/Grain Collect Harvester/Display Trolley";

// The crop's name must be spelled as in the scene, since the tests also build the names of loads,
// waypoints and markers from the same word.
std::string level5(const std::string& crop) {
    return "/Farm/" + crop + "/Levels/Level 5 Selling";
}

// Runs the game until `t` seconds after `start`.
void until(Gameplay& g, double start, double t) {
    while (g.engine->time().time() < start + t) g.frames(1);
}

bool drivable(Gameplay& g) {
    return g.at(kTrolley).getComponent<eng::VehicleController>()->controllable;
}

float followDistance(Gameplay& g) {
    return g.at("/Cameras/Follow Camera").getComponent<eng::FollowCamera>()->followDistance;
}

// Leaves out height, so a marker set higher or lower than the trolley's origin still counts as
// reached.
float flatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// The timetable, in seconds from the trolley's arrival: 0 controls taken, 1 HUD off and the
// cut-scene camera on, 2 tube moves, 4 grain streams, 5 load appears, 10 stream ends, 10.5 trolley
// handed back. A change is checked 0.05 s before and after, so moving a step means moving both
// checks.
TEST(GrainPickUp, TheCutSceneKeepsItsTimetableAndLoadsOnlyThisCrop) {
    Gameplay g(3, 5, "grain");
    const std::string pick = level5("Rice") + "/Pick Up";
    auto& grain = *g.at(pick).getComponent<CollectGrain>();
    auto& tube =
        *g.at("/Vehicles/Grain Collect Harvester/Tube").getComponent<eng::TweenAnimation>();
    g.frames(1);
    EXPECT_FALSE(tube.isPlaying());
    g.enter(pick, "/Vehicles/Tractor");  // not the trolley: nothing
    EXPECT_FALSE(grain.collectionStarted());
    double t0 = g.engine->time().time();
    g.enter(pick, kTrolley);
    EXPECT_FALSE(drivable(g));
    EXPECT_FLOAT_EQ(g.at(kTrolley).getComponent<eng::RigidBody>()->drag(), 3.0f);
    until(g, t0, 0.95);
    EXPECT_TRUE(g.gc().canvasHub->enabled());  // the HUD stays for the first second
    EXPECT_FALSE(g.shown(kGrainCam));
    until(g, t0, 1.05);
    EXPECT_FALSE(g.gc().canvasHub->enabled());
    EXPECT_TRUE(g.shown(kGrainCam));
    EXPECT_TRUE(g.shown(kDisplay));
    // The display trolley stands in for the real one during the scene, so the two swap here and
    // swap back at the end.
    EXPECT_FALSE(g.shown(kTrolley));
    EXPECT_FALSE(g.shown("/Cameras/Follow Camera"));
    until(g, t0, 1.95);
    EXPECT_FALSE(tube.isPlaying());
    until(g, t0, 2.05);
    EXPECT_TRUE(tube.isPlaying());
    const std::string stream = "/Vehicles/Grain Collect Harvester/Rice Particle";
    until(g, t0, 3.95);
    EXPECT_FALSE(g.shown(stream));
    until(g, t0, 4.05);
    EXPECT_TRUE(g.shown(stream));
    // The harvester holds a stream for wheat as well, so showing the right one is not enough: the
    // other must stay hidden.
    EXPECT_FALSE(g.shown("/Vehicles/Grain Collect Harvester/Wheat Particle"));
    until(g, t0, 4.95);
    EXPECT_FALSE(g.shown(kDisplay + "/Rice Loading"));
    until(g, t0, 5.05);
    EXPECT_TRUE(g.shown(kDisplay + "/Rice Loading"));
    until(g, t0, 9.95);
    EXPECT_TRUE(g.shown(stream));
    until(g, t0, 10.05);
    EXPECT_FALSE(g.shown(stream));
    until(g, t0, 10.45);
    EXPECT_FALSE(grain.isCollected);  // the selling place cannot be reached early
    EXPECT_FALSE(drivable(g));
    // Sent in at about 10.45 s, just before the end: if it began the scene again, the trolley
    // would not be free at 10.55 s.
    g.enter(pick, kTrolley);  // a second arrival starts nothing
    until(g, t0, 10.55);
    EXPECT_TRUE(grain.isCollected);
    EXPECT_TRUE(drivable(g));
    EXPECT_TRUE(g.shown(kTrolley));
    EXPECT_FALSE(g.shown(kGrainCam));
    EXPECT_FALSE(g.shown(kDisplay));
    EXPECT_TRUE(g.shown("/Cameras/Follow Camera"));
    EXPECT_FLOAT_EQ(followDistance(g), 10.0f);
    EXPECT_TRUE(g.gc().canvasHub->enabled());
    EXPECT_TRUE(g.shown(kTrolley + "/Rice Loaded"));
    EXPECT_FALSE(g.shown(kTrolley + "/Wheat Loaded"));
    EXPECT_TRUE(g.shown("/Markers/Selling Waypoints/Selling Waypoints Rice"));
    EXPECT_FALSE(g.shown("/Markers/Selling Waypoints/Selling Waypoints Wheat"));
    // Each crop has its own marker, and the trolley must stand at the one for rice when it is
    // handed back.
    glm::vec3 spot = g.at("/Markers/After Collection Trolley/After Collection Trolley Rice")
                         .transform()
                         .position();
    EXPECT_LT(flatDistance(g.at(kTrolley).transform().position(), spot), 0.5f);
    until(g, t0, 12.0);
    EXPECT_FALSE(g.shown(kDisplay + "/Rice Loading"));  // hidden with its trailer
}

// The mode and the crop must belong together: the mode picks the game that runs, the crop picks
// the scene paths that are checked.
struct Heap {
    int mode;
    std::string crop;
};

class HeapPickUp : public ::testing::TestWithParam<Heap> {};

TEST_P(HeapPickUp, TheSwapHappensUnderTheFadeHalfASecondIn) {
    Gameplay g(GetParam().mode, 5, "heap");
    const std::string crop = GetParam().crop;
    const std::string pick = level5(crop) + "/Pick Up";
    // The two crops keep their collected flag in different components, so this asks for the
    // sunflower one and falls back to cotton. A crop with another component needs its own branch.
    auto collected = [&] {
        if (auto* s = g.at(pick).getComponent<SunflowerLoad>()) return s->isCollected;
        return g.at(pick).getComponent<CottonCarried>()->isCollected;
    };
    // Another vehicle at the heap changes nothing; the HUD still being up shows it.
    g.enter(pick, "/Vehicles/Harvester");
    EXPECT_TRUE(g.gc().canvasHub->enabled());
    double t0 = g.engine->time().time();
    g.enter(pick, kTrolley);
    // Unlike the grain scene, which keeps the HUD for a second, the heap takes it down on arrival.
    EXPECT_FALSE(g.gc().canvasHub->enabled());
    EXPECT_FALSE(drivable(g));
    until(g, t0, 0.95);
    EXPECT_FALSE(g.at("/Panels/Screen Fade").activeSelf());
    until(g, t0, 1.05);
    EXPECT_TRUE(g.shown("/Panels/Screen Fade"));
    until(g, t0, 1.45);
    // At 1.45 s the fade is already up but the heap still stands; the swap comes at 1.5 s, when
    // the screen is covered.
    EXPECT_TRUE(g.shown(level5(crop) + "/Heap"));
    EXPECT_FALSE(collected());
    until(g, t0, 1.55);
    EXPECT_FALSE(g.shown(level5(crop) + "/Heap"));
    EXPECT_TRUE(collected());
    EXPECT_TRUE(drivable(g));
    EXPECT_TRUE(g.gc().canvasHub->enabled());
    EXPECT_FLOAT_EQ(followDistance(g), 10.0f);
    EXPECT_TRUE(g.shown(kTrolley + "/" + crop + " Loaded"));
    EXPECT_TRUE(g.shown("/Markers/Selling Waypoints/Selling Waypoints " + crop));
    glm::vec3 spot = g.at("/Markers/After Collection Trolley/After Collection Trolley " + crop)
                         .transform()
                         .position();
    EXPECT_LT(flatDistance(g.at(kTrolley).transform().position(), spot), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Crops, HeapPickUp,
                         ::testing::Values(Heap{7, "Sunflower"}, Heap{9, "Cotton"}));

// In seconds from the loaded trolley's arrival: 0 controls taken and drag raised, 2.5 trolley set
// on the sale point and the closing scene shown, 9.5 level completed.
TEST(SellingPlace, OnlyALoadedTrolleyStartsTheSaleAndTheLevelEndsOnceAtNineAndAHalf) {
    Gameplay g(9, 5, "sell");
    const std::string sell = level5("Cotton") + "/Selling Place";
    g.enter(sell, kTrolley);  // empty trolley: nothing, and it can drive on
    EXPECT_TRUE(drivable(g));
    g.enter(level5("Cotton") + "/Pick Up", kTrolley);
    // Just past the 1.5 s at which the heap is swapped for the load.
    g.seconds(1.6);
    ASSERT_TRUE(g.at(level5("Cotton") + "/Pick Up").getComponent<CottonCarried>()->isCollected);
    g.enter(sell, "/Vehicles/Tractor");
    g.enter(sell, "/Vehicles/Harvester");
    EXPECT_TRUE(drivable(g));
    auto& trolley = g.at(kTrolley).transform();
    // Kept to show later that the move to the sale point leaves the trolley's heading alone.
    glm::quat facing = trolley.rotation();
    double t0 = g.engine->time().time();
    g.enter(sell, kTrolley);
    EXPECT_FALSE(drivable(g));
    EXPECT_FLOAT_EQ(g.at(kTrolley).getComponent<eng::RigidBody>()->drag(), 4.0f);
    glm::vec3 arrived = trolley.position();
    until(g, t0, 2.45);
    // Until 2.5 s the trolley may roll a little as it brakes, but it has not been moved yet.
    EXPECT_LT(flatDistance(trolley.position(), arrived), 0.5f);
    EXPECT_FALSE(g.shown("/Sale/Dancing Farmer"));
    until(g, t0, 2.55);
    EXPECT_LT(flatDistance(trolley.position(), g.at("/Sale/Sale Point").transform().position()),
              0.01f);
    // A quaternion and its negative are the same rotation, so the dot product is taken without its
    // sign; 1 means no turn.
    EXPECT_NEAR(std::abs(glm::dot(trolley.rotation(), facing)), 1.0f, 1e-3f);
    EXPECT_TRUE(g.shown("/Sale/Dancing Farmer"));
    EXPECT_FALSE(g.shown("/HUD/Controls"));
    EXPECT_FALSE(g.shown("/HUD/Pause Button"));
    EXPECT_FALSE(g.shown(kTrolley + "/Driver"));
    EXPECT_FALSE(g.shown(kTrolley + "/Cotton Loaded"));
    EXPECT_FLOAT_EQ(followDistance(g), 6.0f);
    g.enter(sell, kTrolley);  // during the closing scene: nothing new
    until(g, t0, 9.45);
    EXPECT_FALSE(g.gc().levelCompletedRan());
    until(g, t0, 9.55);
    EXPECT_TRUE(g.gc().levelCompletedRan());
    // Longer than a whole sale: one restarted by the entry at about 2.55 s would end near 12.05 s,
    // well inside this wait, and log a second completion for the count below.
    g.seconds(12);
    auto events = g.engine->analytics().eventsLogged();
    EXPECT_EQ(std::count(events.begin(), events.end(), "MOD_9END_Lvl_5COMPLT"), 1);
    EXPECT_TRUE(g.shown("/Panels/Mode Completed"));
}

}  // namespace
}  // namespace fd
