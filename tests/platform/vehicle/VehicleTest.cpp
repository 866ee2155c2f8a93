// The vehicle kit as a player drives it: keys, the bot, the flags that take control away.
#include <gtest/gtest.h>

#include <cmath>

#include "../physics/PhysicsHarness.h"
#include "platform/vehicle/VehicleController.h"

namespace physicstest {
namespace {

// Drives the tractor through input frames as the keys would. The controller is looked up at each
// call, so tractor() stays right after a scene is loaded again.
class Vehicles : public PhysicsTest {
  protected:
    eng::VehicleController& tractor() { return get<eng::VehicleController>("/Tractor"); }
    float yawDegrees() {
        glm::vec3 f = object("/Tractor").transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    static eng::InputFrame keys(float throttle, float steer = 0, float brake = 0) {
        eng::InputFrame in;
        in.throttle = throttle;
        in.steer = steer;
        in.brake = brake;
        return in;
    }
};

class Headings : public Vehicles, public ::testing::WithParamInterface<float> {};

// Runs the same drive at several headings, so a force applied along a world axis instead of the
// object's own forward would show up.
TEST_P(Headings, ThrottleDrivesAlongTheObjectsForwardUpToTopSpeed) {
    load("tractor");
    float yaw = GetParam();
    object("/Tractor").transform().setEulerAngles({0, yaw, 0});
    glm::vec3 forward{std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw))};
    auto in = keys(1);
    seconds(2, &in);
    // The tractor starts at (0, 0.8, 0); taking that away leaves the distance driven.
    glm::vec3 moved = pos("/Tractor") - glm::vec3(0, 0.8f, 0);
    EXPECT_GT(glm::dot(moved, forward), 5.0f);
    // Removes the part along forward; what remains is the sideways drift.
    EXPECT_NEAR(glm::length(moved - forward * glm::dot(moved, forward)), 0.0f, 0.01f)
        << "no drift sideways";
    EXPECT_FLOAT_EQ(pos("/Tractor").y, 0.8f);
    seconds(6, &in);
    EXPECT_NEAR(tractor().speed(), tractor().maxSpeed, 0.05f);
    EXPECT_FLOAT_EQ(tractor().throttle(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(, Headings, ::testing::Values(0.0f, 90.0f, -135.0f));

// Steering right turns the heading from +z towards +x (yaw grows): clockwise seen from above
// with +x to the right and +z up the screen. Backing up with the wheels right swings it left.
struct TurnCase {
    const char* name;
    // yawSign is the direction in which the heading must change: +1 towards +x, -1 away from it.
    float throttle, steer, yawSign;
};

class Turns : public Vehicles, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turns, SteeringTurnsTheWayACarDoes) {
    load("tractor");
    auto in = keys(GetParam().throttle, GetParam().steer);
    seconds(1.5f, &in);
    float yaw = yawDegrees();
    // Multiplying by the sign lets one check serve both directions: a yaw of -15 with yawSign -1
    // gives 15, which passes.
    EXPECT_GT(yaw * GetParam().yawSign, 10.0f) << yaw;
    // The sideways slip is held off: the velocity stays near the heading.
    glm::vec3 v = get<eng::RigidBody>("/Tractor").velocity();
    glm::vec3 f = object("/Tractor").transform().forward();
    // The absolute value covers reversing, where the velocity points against the heading. 0.97
    // allows about 14 degrees of slip.
    EXPECT_GT(std::abs(glm::dot(glm::normalize(v), f)), 0.97f);
}

INSTANTIATE_TEST_SUITE_P(, Turns,
                         ::testing::Values(TurnCase{"ForwardRight", 1, 1, +1},
                                           TurnCase{"ForwardLeft", 1, -1, -1},
                                           TurnCase{"ReverseRight", -1, 1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Full steering without throttle: a vehicle at rest must not turn on the spot.
TEST_F(Vehicles, NoSpeedNoTurn) {
    load("tractor");
    auto in = keys(0, 1);
    seconds(1, &in);
    EXPECT_NEAR(yawDegrees(), 0.0f, 1e-3f);
}

TEST_F(Vehicles, ReleasedAtTopSpeedItStopsWithinTwoSeconds) {
    load("tractor");
    auto go = keys(1);
    seconds(4, &go);
    ASSERT_NEAR(tractor().speed(), tractor().maxSpeed, 0.05f);
    float z = pos("/Tractor").z;
    eng::InputFrame none;
    int steps = 0;
    // The cap of 600 steps, ten seconds, keeps a tractor that never stops from hanging the test.
    while (tractor().speed() > 0.01f && steps < 600) {
        frames(1, &none);
        ++steps;
    }
    EXPECT_LE(steps / 60.0f, 2.0f);
    EXPECT_LT(pos("/Tractor").z - z, 14.0f) << "rolls a short way";
    seconds(1, &none);
    EXPECT_EQ(tractor().speed(), 0.0f) << "stays stopped, neither creeping on nor back";
}

// The brake input has two stages: it slows the vehicle first and, when held on at standstill,
// drives it backwards.
TEST_F(Vehicles, HeldBrakeStopsThenBacksUpToTheReverseTopSpeed) {
    load("tractor");
    auto go = keys(1);
    seconds(2, &go);
    auto brake = keys(0, 0, 1);
    int steps = 0;
    // Ends the loop while the tractor still rolls forward slightly, so that reversing() is read
    // before the stop.
    while (tractor().speed() > 0.3f && steps < 600) {
        frames(1, &brake);
        ++steps;
    }
    float stopZ = pos("/Tractor").z;
    EXPECT_FALSE(tractor().reversing()) << "not while still rolling forward";
    seconds(4, &brake);
    EXPECT_TRUE(tractor().reversing());
    EXPECT_NEAR(tractor().speed(), -tractor().maxReverseSpeed, 0.05f);
    EXPECT_LT(pos("/Tractor").z, stopZ - 5.0f);
    // Let go: it stops again instead of rolling back for ever.
    eng::InputFrame none;
    seconds(2, &none);
    EXPECT_EQ(tractor().speed(), 0.0f);
    EXPECT_FALSE(tractor().reversing());
}

// The stop and the reversing are separated by a delay. Five frames, about 0.08 s, are shorter than
// it, so a driver who lets go in time stays where they stopped.
TEST_F(Vehicles, ABrakeLetGoAsItStopsDoesNotBackUp) {
    load("tractor");
    auto go = keys(1);
    seconds(1, &go);
    auto brake = keys(0, 0, 1);
    while (tractor().speed() > 0.0f) frames(1, &brake);
    frames(5, &brake);  // under the reverse delay
    float z = pos("/Tractor").z;
    eng::InputFrame none;
    seconds(1, &none);
    EXPECT_NEAR(pos("/Tractor").z, z, 1e-3f);
}

TEST_F(Vehicles, SteeringRampsInAndTurnsGentlerAtTopSpeed) {
    load("tractor");
    auto go = keys(1);
    seconds(4, &go);
    auto turn = keys(1, 1);
    frames(1, &turn);
    // After one frame the steering has begun but is below a tenth of full; 0.3 s later it has
    // reached 1.
    EXPECT_GT(tractor().steer(), 0.0f);
    EXPECT_LT(tractor().steer(), 0.1f) << "a tap only nudges the wheels";
    seconds(0.3f, &turn);
    EXPECT_FLOAT_EQ(tractor().steer(), 1.0f);
    EXPECT_LT(tractor().steerAngle(), 0.5f * tractor().maxSteerAngle) << "less lock at speed";
    // A full circle at full lock and top speed takes at least five seconds.
    float turned = 0, prev = yawDegrees();
    int steps = 0;
    while (turned < 360.0f && steps < 60 * 20) {
        frames(1, &turn);
        ++steps;
        float y = yawDegrees();
        // Adds up the heading change per frame. The remainder handles the jump at 180 degrees:
        // from 179 to -179 is -358, which counts as +2.
        turned += std::remainder(y - prev, 360.0f);
        prev = y;
    }
    // Five to twelve seconds for a circle mean an average turn rate between 30 and 72 degrees a
    // second.
    EXPECT_GE(steps / 60.0f, 5.0f);
    EXPECT_LE(steps / 60.0f, 12.0f) << "but it does come round";
    // Let go, the wheels come back to the centre.
    seconds(0.3f, &go);
    EXPECT_EQ(tractor().steer(), 0.0f);
}

// Sets the limit below the current speed with the throttle still held, so the tractor must be
// slowed actively and then kept at the limit.
TEST_F(Vehicles, ASpeedLimitSetAtTopSpeedTakesHoldWithinAFewMetresThrottleHeld) {
    load("tractor");
    auto go = keys(1);
    seconds(4, &go);
    ASSERT_NEAR(tractor().speed(), tractor().maxSpeed, 0.05f);
    tractor().speedLimit = 5.0f;
    float z = pos("/Tractor").z;
    int steps = 0;
    while (tractor().speed() > 5.01f && steps < 600) {
        frames(1, &go);
        ++steps;
    }
    EXPECT_LT(pos("/Tractor").z - z, 12.0f) << "runs on too far";
    seconds(1, &go);
    EXPECT_NEAR(tractor().speed(), 5.0f, 0.05f) << "held at the limit, not braked below it";
}

// Reversing by negative throttle must reach the same top speed as reversing by the held brake.
TEST_F(Vehicles, ReverseIsCappedAtTheReverseSpeed) {
    load("tractor");
    auto back = keys(-1);
    seconds(5, &back);
    EXPECT_NEAR(tractor().speed(), -tractor().maxReverseSpeed, 0.05f);
    EXPECT_LT(pos("/Tractor").z, -5.0f);
}

TEST_F(Vehicles, WithoutControlOrEngineInputIsIgnoredButItCoasts) {
    // Loads the scene again for each flag, so the second round starts at rest with both flags set
    // as in the scene.
    for (int flag = 0; flag < 2; ++flag) {
        SCOPED_TRACE(flag == 0 ? "not controllable" : "engine off");
        load("tractor");
        auto go = keys(1);
        seconds(2, &go);
        float speed = tractor().speed();
        // Makes sure there is speed to lose; otherwise the coasting checks would mean little.
        ASSERT_GT(speed, 5.0f);
        (flag == 0 ? tractor().controllable : tractor().engineRunning) = false;
        auto wild = keys(1, 1, 0);
        seconds(1, &wild);
        EXPECT_EQ(tractor().throttle(), 0.0f);
        EXPECT_EQ(tractor().steer(), 0.0f);
        EXPECT_LT(tractor().speed(), speed) << "no engine force";
        // One second of rolling resistance plus 1 m/s of slack for drag. A larger loss would mean
        // that the engine brakes.
        EXPECT_GT(tractor().speed(), speed - tractor().rollingResistance - 1.0f)
            << "only drag and rolling slow it, no engine braking";
        EXPECT_NEAR(yawDegrees(), 0.0f, 1e-3f) << "no steering";
    }
}

// The keys ask for the opposite the whole time. While the bot is active its values replace them
// rather than being added; switching it off hands control back to the keys.
TEST_F(Vehicles, BotDrivesAloneWhenActive) {
    load("tractor");
    kit().bot.active = true;
    kit().bot.throttle = 1;
    kit().bot.steer = 0.5f;
    auto keysSayBack = keys(-1, -1);
    seconds(1, &keysSayBack);
    EXPECT_FLOAT_EQ(tractor().throttle(), 1.0f);
    EXPECT_FLOAT_EQ(tractor().steer(), 0.5f);
    EXPECT_GT(tractor().speed(), 1.0f);
    EXPECT_GT(yawDegrees(), 1.0f);

    kit().bot.active = false;
    seconds(0.1f, &keysSayBack);
    EXPECT_FLOAT_EQ(tractor().throttle(), -1.0f);
}

TEST_F(Vehicles, DevicesAddUpAndClamp) {
    load("tractor");
    kit().touch.throttle = 1;
    kit().touch.steerButtons = 1;
    kit().touch.wheel = 0.5f;
    auto in = keys(1, -0.25f, 0.5f);
    frames(1, &in);
    EXPECT_FLOAT_EQ(kit().throttle(), 1.0f);
    EXPECT_FLOAT_EQ(kit().steer(), 1.0f);
    EXPECT_FLOAT_EQ(kit().brake(), 0.5f);
    kit().touch.steerButtons = -1;
    // Read without a frame in between, so the sum is formed from the current touch values: -1 +
    // 0.5 - 0.25 = -0.75.
    EXPECT_FLOAT_EQ(kit().steer(), -0.75f);
}

// Ten frames without a usable body must log one error, not ten.
TEST_F(Vehicles, AVehicleWithoutABodySaysSoOnce) {
    load("tractor");
    get<eng::RigidBody>("/Tractor").setEnabled(false);
    frames(10);
    auto errors = log().errors();
    // Stops here on a wrong count, because the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("VehicleController on /Tractor"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace physicstest
