// The selling level of every crop from the pick-up to the sale, and places that must take a
// vehicle only once however often it arrives.
#include "../gameplay/GameplayFixture.h"
#include "fieldwork/CollectGrain.h"
#include "fieldwork/CottonCarried.h"
#include "fieldwork/SunflowerLoad.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/FadeOnShow.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {
namespace {

using test::Gameplay;

const std::string kTrolley = "/Vehicles/Trolley Tractor";
// These names are also pieces of object paths, such as "/Farm/Rice/Levels" and "Rice Loaded" under
// the trolley, so their spelling must match the scene.
const std::string kCrops[] = {"Wheat", "Rice", "Corn", "Sunflower", "Cotton"};
const std::string kGrain = "/Vehicles/Grain Collect Harvester/";

struct Crop {
    int mode;
    std::string name;
    // True where the harvester must show a particle stream while loading; for the others any of
    // the three streams on show fails the test.
    bool grain;
};

class PickUpAndSale : public ::testing::TestWithParam<Crop> {};

TEST_P(PickUpAndSale, LoadsOnlyThisCropAndTheSaleTakesItOff) {
    const Crop& c = GetParam();
    Gameplay g(c.mode, 5, "pick-sell");
    const std::string level = "/Farm/" + c.name + "/Levels/Level 5 Selling";
    auto* rb = g.at(kTrolley).getComponent<eng::RigidBody>();
    // The pick-up carries a different component depending on the crop, so the three types are
    // tried in turn and the pick-up is looked up again on every call.
    auto collected = [&] {
        eng::SceneObject& pick = g.at(level + "/Pick Up");
        if (auto* s = pick.getComponent<CollectGrain>()) return s->isCollected;
        if (auto* s = pick.getComponent<SunflowerLoad>()) return s->isCollected;
        return pick.getComponent<CottonCarried>()->isCollected;
    };
    g.enter(level + "/Pick Up", kTrolley);
    bool streamSeen = false;
    // The time bound ends the wait if the pick-up never completes, and the assertion after the
    // loop then reports it.
    while (!collected() && g.engine->time().time() < 20) {
        // Something pushes the trolley while it waits; the move to its spot must stop it.
        rb->setVelocity({4, 0, -3});
        // Stepping one frame at a time lets the checks below catch a stream that shows for a
        // single frame.
        g.frames(1);
        for (const char* other : {"Wheat", "Rice", "Corn"}) {
            bool shown = g.shown(kGrain + other + " Particle");
            // A hidden stream always passes; a shown one passes only for a grain crop and its own
            // name. In the Rice run a shown Corn stream fails, in the Cotton run any stream does.
            ASSERT_TRUE(!shown || (c.grain && other == c.name)) << other << " particle shown";
            streamSeen |= shown;
        }
    }
    ASSERT_TRUE(collected());
    EXPECT_EQ(streamSeen, c.grain) << "the harvester pours this crop's grain";
    // The last push, of length 5, came just before the frame that completed the pick-up, so the
    // speed must have been cleared within that frame.
    EXPECT_LT(glm::length(rb->velocity()), 1e-3f) << "moved to its spot, it keeps no speed";
    for (const std::string& other : kCrops)
        EXPECT_EQ(g.shown(kTrolley + "/" + other + " Loaded"), other == c.name) << other;

    g.enter(level + "/Selling Place", kTrolley);
    g.seconds(2.6);
    for (const std::string& other : kCrops)
        EXPECT_FALSE(g.shown(kTrolley + "/" + other + " Loaded")) << other << " still on";
    ASSERT_TRUE(g.runUntil([&] { return g.gc().levelCompletedRan(); }, 10));
}

INSTANTIATE_TEST_SUITE_P(Crops, PickUpAndSale,
                         ::testing::Values(Crop{1, "Wheat", true}, Crop{3, "Rice", true},
                                           Crop{5, "Corn", true}, Crop{7, "Sunflower", false},
                                           Crop{9, "Cotton", false}),
                         [](const auto& info) { return info.param.name; });

// ---- places taken once ------------------------------------------------------------------

struct Place {
    int mode, level;
    // Scene paths of the trigger volume and of the vehicle sent into it.
    std::string volume, vehicle;
};

class SecondArrival : public ::testing::TestWithParam<Place> {};

// The vehicle arrives again during the place's closing scene and after it: nothing starts a
// second time (the screen fade of the place plays once).
TEST_P(SecondArrival, DoesNothing) {
    const Place& c = GetParam();
    Gameplay g(c.mode, c.level, "again");
    auto* fade = g.at("/Panels/Screen Fade").getComponent<eng::FadeOnShow>();
    int fades = 0;
    bool wasShown = g.at("/Panels/Screen Fade").activeInHierarchy();
    float last = fade->progress();
    // Counts the starts of the fade, one frame at a time at 60 to the second. A start is the panel
    // appearing, or its progress dropping while it stays shown: 0.8 then 0.1 counts, 0.1 then 0.2
    // does not. The previous state lives outside the lambda, so a start between two calls is
    // noticed too.
    auto watch = [&](double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            g.frames(1);
            bool now = g.at("/Panels/Screen Fade").activeInHierarchy();
            if (now && (!wasShown || fade->progress() < last)) ++fades;
            wasShown = now;
            last = fade->progress();
        }
    };
    g.enter(c.volume, c.vehicle);
    watch(1);
    g.enter(c.volume, c.vehicle);  // during the place's own scene
    watch(4);
    g.enter(c.volume, c.vehicle);  // long after
    watch(4);
    // Exactly one: zero would mean that even the first arrival did nothing.
    EXPECT_EQ(fades, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SecondArrival,
    ::testing::Values(Place{6, 1, "/Farm/Fueling/Fuel Station Trigger", "/Vehicles/Tractor"},
                      Place{7, 5, "/Farm/Sunflower/Levels/Level 5 Selling/Pick Up", kTrolley},
                      Place{9, 5, "/Farm/Cotton/Levels/Level 5 Selling/Pick Up", kTrolley},
                      Place{4, 1, "/Farm/Woods/Log Pile Trigger", kTrolley},
                      Place{10, 1, "/Farm/Egg/Hen House Trigger", "/Vehicles/Tractor"}));

TEST(LogPile, TheWaypointsToThePileHideOnceTheLogsAreLoaded) {
    Gameplay g(4, 1, "pile-waypoints");
    const std::string route = "/Farm/Woods/Load Waypoints";
    ASSERT_TRUE(g.shown(route)) << "the way to the pile shows first";
    g.enter("/Farm/Woods/Log Pile Trigger", kTrolley);
    // The two waits bracket the change: the route still shows 2.4 seconds after the arrival and
    // must be gone by 2.6.
    g.seconds(2.4);
    EXPECT_TRUE(g.shown(route));
    g.seconds(0.2);
    EXPECT_TRUE(g.shown(kTrolley + "/Loaded Logs"));
    EXPECT_FALSE(g.shown(route));
    EXPECT_TRUE(g.shown("/Farm/Woods/Drop Waypoints"));
}

}  // namespace
}  // namespace fd
