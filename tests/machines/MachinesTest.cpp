// The moving parts of the real vehicles and machines, driven through the kit with the keys:
// wheels that roll and steer, parts that turn while a machine works, and the dust they throw.
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "../gameplay/GameplayFixture.h"
#include "machines/DustEmitter.h"
#include "machines/MachineParts.h"
#include "platform/render/Effects.h"
#include "platform/render/Renderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelVisual.h"

namespace fd {
namespace {

using test::Gameplay;

const std::string kTractor = "/Vehicles/Tractor";
const std::string kHarvester = "/Vehicles/Harvester";

// Holds the driving keys for n frames, as the backend takes them afresh every frame.
void hold(Gameplay& g, float throttle, float steer, int frames,
          const std::function<void()>& each = {}) {
    for (int i = 0; i < frames; ++i) {
        auto& in = g.backend->pendingInput();
        in.throttle = throttle;
        in.steer = steer;
        g.frames(1);
        if (each) each();
    }
}

// Puts the tractor in the middle of the wheat field, where a machine works, the objective read.
void onTheField(Gameplay& g) {
    eng::SceneObject& tractor = g.at(kTractor);
    glm::vec3 c = g.at("/Farm/Wheat/Field").transform().position();
    tractor.transform().setPosition({c.x, tractor.transform().position().y, c.z});
    g.frames(2);
    g.gc().holdVehicle(GameController::Hold::Objective, false);
}

// The roll of a wheel about its axle: where its top has gone, forward positive.
float rollOf(const eng::SceneObject& wheel) {
    const glm::vec3 top = wheel.transform().localRotation * glm::vec3(0, 1, 0);
    return std::atan2(top.z, top.y);
}
// The turn of its axle about the vertical, right positive; the roll leaves the axle be.
float yawOf(const eng::SceneObject& wheel) {
    const glm::vec3 axle = wheel.transform().localRotation * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(-axle.z, axle.x));
}

TEST(Wheels, RollByTheDistanceOverTheRadiusAndOnlyTheFrontOnesSteer) {
    Gameplay g(1, 1, "wheels");
    eng::SceneObject& tractor = g.at(kTractor);
    auto& vc = *tractor.getComponent<eng::VehicleController>();
    eng::SceneObject& rear = g.at(kTractor + "/Wheel RL");
    eng::SceneObject& front = g.at(kTractor + "/Wheel FR");
    // Followed frame by frame, so a roll past half a turn is not lost.
    float rolled = 0, last = rollOf(rear), travelled = 0;
    glm::vec3 at = tractor.transform().position();
    hold(g, 1, 0, 90, [&] {
        const float now = rollOf(rear);
        rolled += std::remainder(now - last, glm::two_pi<float>());
        last = now;
        const glm::vec3 p = tractor.transform().position();
        travelled += glm::dot(p - at, tractor.transform().forward());
        at = p;
    });
    ASSERT_GT(travelled, 3.0f);
    const float radius = 0.5f * rear.transform().lossyScale().y;
    EXPECT_NEAR(rolled, travelled / radius, 0.1f * travelled / radius);
    EXPECT_NEAR(yawOf(rear), 0.0f, 0.01f);

    hold(g, 1, 1, 30);  // steering right
    ASSERT_GT(vc.steerAngle(), 5.0f);
    EXPECT_NEAR(yawOf(front), vc.steerAngle(), 1.0f);
    EXPECT_NEAR(yawOf(g.at(kTractor + "/Wheel FL")), vc.steerAngle(), 1.0f);
    EXPECT_NEAR(yawOf(rear), 0.0f, 0.01f);
    EXPECT_NEAR(yawOf(g.at(kTractor + "/Wheel RR")), 0.0f, 0.01f);

    // Backing up rolls them the other way.
    hold(g, -1, 0, 150);
    ASSERT_LT(vc.speed(), -0.5f);
    const double before = rear.getComponent<eng::WheelVisual>()->rolled();
    hold(g, -1, 0, 30);
    EXPECT_LT(rear.getComponent<eng::WheelVisual>()->rolled(), before - 0.5);
}

TEST(Wheels, TheHarvesterSteersFromBehind) {
    Gameplay g(5, 4, "harvester wheels");
    auto& vc = *g.at(kHarvester).getComponent<eng::VehicleController>();
    vc.engineRunning = vc.controllable = true;
    hold(g, 1, 1, 40);
    ASSERT_GT(vc.steerAngle(), 5.0f);
    EXPECT_NEAR(yawOf(g.at(kHarvester + "/Wheel RL")), -vc.steerAngle(), 1.0f);
    EXPECT_NEAR(yawOf(g.at(kHarvester + "/Wheel FL")), 0.0f, 0.01f);
}

struct PloughParts : ::testing::Test {
    Gameplay g{1, 1, "plough parts"};
    const std::string plough = kTractor + "/Wheat Plough";
    void SetUp() override { g.enter(kTractor + "/Hitch", "/Farm/Wheat/Tools/Wheat Plough"); }
    DustEmitter& soil() { return *g.at(plough + "/Soil").getComponent<DustEmitter>(); }
    float discs() { return g.at(plough).getComponent<MachineParts>()->angle(); }
};

TEST_F(PloughParts, DiscsTurnAndSoilFliesOnlyWhileFurrowsAreLaid) {
    // On the field (its objective read), where the plough lays furrows.
    eng::SceneObject& tractor = g.at(kTractor);
    glm::vec3 c = g.at("/Farm/Wheat/Field").transform().position();
    tractor.transform().setPosition({c.x, tractor.transform().position().y, c.z - 20});
    g.frames(2);
    g.gc().holdVehicle(GameController::Hold::Objective, false);
    hold(g, 1, 0, 60);  // hitched, raised: it drives but nothing turns or flies
    EXPECT_FLOAT_EQ(discs(), 0.0f);
    EXPECT_EQ(soil().live(), 0);
    g.gc().MachineStart();
    hold(g, 0, 0, 70);  // the plough goes down, standing still: no soil yet
    EXPECT_EQ(soil().live(), 0);
    hold(g, 1, 0, 60);
    EXPECT_GT(discs(), 0.0f);
    ASSERT_GT(soil().live(), 0);
    // The pieces are drawn where they were thrown, behind the plough and near the ground.
    auto& shapes = g.at(plough + "/Soil").getComponent<eng::Renderer>()->shapes;
    EXPECT_EQ(shapes.size(), static_cast<size_t>(soil().live()));
    const glm::vec3 piece = soil().piece(0);
    const glm::vec3 drawn = g.at(plough + "/Soil").transform().transformPoint(shapes[0].position);
    EXPECT_NEAR(glm::distance(piece, drawn), 0.0f, 1e-3f);
    EXPECT_LT(piece.y, 2.0f);

    g.gc().MachineStop();
    const float stopped = discs();
    hold(g, 1, 0, 60);
    EXPECT_FLOAT_EQ(discs(), stopped);
    EXPECT_EQ(soil().live(), 0);  // the last ones have landed and gone
    EXPECT_FALSE(g.at(plough + "/Soil").getComponent<eng::Renderer>()->isActiveAndEnabled());
}

TEST_F(PloughParts, ALiftInsideTheLoweringSecondKeepsTheFurrowsOff) {
    eng::SceneObject& tractor = g.at(kTractor);
    glm::vec3 c = g.at("/Farm/Wheat/Field").transform().position();
    tractor.transform().setPosition({c.x, tractor.transform().position().y, c.z});
    g.frames(2);
    auto furrows = [&] {
        return g.at(plough + "/Trail 1").getComponent<eng::TrailEmitter>()->emitting;
    };
    g.gc().MachineStart();
    g.seconds(1.5);
    ASSERT_TRUE(furrows()) << "lowered on the field, it lays furrows";
    g.gc().MachineStop();
    g.gc().MachineStart();
    g.seconds(0.5);
    g.gc().MachineStop();  // lifted before the shares were in
    g.seconds(1.5);
    EXPECT_FALSE(furrows());
}

TEST(SeederParts, TheRollerTurnsOnlyWhileItSows) {
    Gameplay g(1, 2, "seeder parts");
    g.enter(kTractor + "/Hitch", "/Farm/Wheat/Tools/Wheat Seeder");
    const std::string seeder = kTractor + "/Wheat Seeder";
    auto& roller = *g.at(seeder).getComponent<MachineParts>();
    hold(g, 1, 0, 60);
    EXPECT_FLOAT_EQ(roller.angle(), 0.0f);
    // Its own press wheels roll all the same, with the tractor it is hitched to.
    EXPECT_GT(g.at(seeder + "/Wheel L").getComponent<eng::WheelVisual>()->rolled(), 1.0);
    onTheField(g);
    g.gc().MachineStart();
    ASSERT_TRUE(g.shown(seeder + "/Seeds"));
    hold(g, 1, 0, 30);
    EXPECT_GT(roller.angle(), 0.0f);
}

struct SprayCase {
    int level;
    const char* machine;
    std::vector<const char*> outlets;
};

class Sprays : public ::testing::TestWithParam<SprayCase> {};

// Seed and water come out of every spout and nozzle while the machine works, and stop after.
TEST_P(Sprays, EveryOutletThrowsWhileWorking) {
    const SprayCase& c = GetParam();
    Gameplay g(1, c.level, "sprays");
    g.enter(kTractor + "/Hitch", std::string("/Farm/Wheat/Tools/Wheat ") + c.machine);
    const std::string machine = kTractor + "/Wheat " + c.machine;
    onTheField(g);
    g.gc().MachineStart();
    hold(g, 1, 0, 30);
    for (const char* outlet : c.outlets) {
        auto* p = g.at(machine + "/" + outlet).getComponent<eng::ParticleObject>();
        EXPECT_GT(p->liveParticles(), 5u) << outlet;
    }
    g.gc().MachineStop();
    hold(g, 1, 0, 2);
    for (const char* outlet : c.outlets)
        EXPECT_EQ(g.at(machine + "/" + outlet).getComponent<eng::ParticleObject>()->liveParticles(),
                  0u)
            << outlet;
}

INSTANTIATE_TEST_SUITE_P(
    Machines, Sprays,
    ::testing::Values(SprayCase{2, "Seeder", {"Seeds/Spout L", "Seeds/Spout M", "Seeds/Spout R"}},
                      SprayCase{3,
                                "WaterTank",
                                {"Spray/Nozzle 0", "Spray/Nozzle 1", "Spray/Nozzle 2",
                                 "Spray/Nozzle 3"}}));

TEST(Dust, FastDrivingThrowsABoundedPoolAndSlowDrivingNone) {
    Gameplay g(1, 1, "dust");
    auto& dust = *g.at(kTractor + "/Dust").getComponent<DustEmitter>();
    auto& vc = *g.at(kTractor).getComponent<eng::VehicleController>();
    int most = 0;
    hold(g, 1, 0, 360, [&] { most = std::max(most, dust.live()); });
    ASSERT_GT(vc.speed(), dust.minSpeed);
    EXPECT_GT(most, 0);
    EXPECT_LE(most, dust.maxParticles);
    hold(g, 0, 0, 240);  // let go: it slows below the dust speed and the cloud settles
    EXPECT_EQ(dust.live(), 0);
}

TEST(HarvesterParts, TheReelTurnsAndChaffFliesWhileTheCutterRuns) {
    Gameplay g(5, 4, "reel");
    auto& vc = *g.at(kHarvester).getComponent<eng::VehicleController>();
    vc.engineRunning = vc.controllable = true;
    eng::SceneObject& reel = g.at(kHarvester + "/Cutter/Reel");
    auto& chaff = *g.at(kHarvester + "/Chaff").getComponent<DustEmitter>();
    const glm::quat rest = reel.transform().localRotation;
    hold(g, 1, 0, 60);
    EXPECT_EQ(chaff.live(), 0);
    g.enter("/Farm/Corn/Field Trigger", kHarvester);
    g.gc().CloseFieldUI();  // the objective's OK lets the harvester go, from a standstill
    g.gc().MachineStart();
    hold(g, 1, 0, 45);
    EXPECT_LT(std::abs(glm::dot(rest, reel.transform().localRotation)), 0.999f);
    EXPECT_GT(chaff.live(), 0);
}

}  // namespace
}  // namespace fd
