// The on-screen driving controls, pressed the way a finger presses them: pointer events at
// the widget's rectangle on screen, through the UI's own event path.
#include <gtest/gtest.h>

#include <cmath>

#include "../physics/PhysicsHarness.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/DriveControls.h"
#include "platform/vehicle/VehicleController.h"

namespace physicstest {
namespace {

using Type = eng::PointerEvent::Type;

// Loads the hud scene for each test and offers finger-like input: the id tells the fingers apart,
// so several controls can be held at once.
class DriveControls : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        load("hud");
        frames(1);
    }
    // Looks the rect up at each call and throws for a widget without one, so a wrong path cannot
    // turn into a press at some other place.
    glm::vec2 centre(const std::string& path) {
        auto r = engine().ui().screenRect(object(path));
        if (!r) throw std::runtime_error("no screen rect for " + path);
        return {r->x + r->w / 2, r->y + r->h / 2};
    }
    // Queues the event; the controls react in the next frame.
    void pointer(Type type, int id, glm::vec2 at) { backend().queue({type, id, at.x, at.y}); }
    void press(const std::string& path, int id) { pointer(Type::Down, id, centre(path)); }
    void lift(const std::string& path, int id) { pointer(Type::Up, id, centre(path)); }
    // Heading in degrees from the forward vector: 0 when facing +z, 90 when facing +x, in the
    // range -180 to 180.
    float yawDegrees() {
        glm::vec3 f = object("/Tractor").transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

// Two fingers with their own ids hold two controls at the same time, and the input must travel
// from the widgets through the kit to the tractor's motion.
TEST_F(DriveControls, HoldingGasAndRightSteersTheTractorRight) {
    press("/Hud/Gas", 1);
    press("/Hud/Right", 2);
    seconds(1.5f);
    EXPECT_TRUE(get<eng::SteerButton>("/Hud/Right").pressed());
    EXPECT_FLOAT_EQ(kit().steer(), 1.0f);
    EXPECT_FLOAT_EQ(kit().throttle(), 1.0f);
    EXPECT_GT(yawDegrees(), 10.0f);

    lift("/Hud/Right", 2);
    lift("/Hud/Gas", 1);
    frames(1);
    // Compared exactly: a released button must leave a plain zero behind, not a small rest.
    EXPECT_EQ(kit().steer(), 0.0f);
    EXPECT_EQ(kit().throttle(), 0.0f);
    EXPECT_FALSE(get<eng::SteerButton>("/Hud/Right").pressed());
}

TEST_F(DriveControls, PedalsWriteTheirOwnInput) {
    struct Case {
        const char* pedal;
        float throttle, brake;
    };
    // Reverse is a negative throttle and leaves the brake at 0. The pedals take turns within one
    // scene, so each one must also clear its own input when lifted.
    for (Case c : {Case{"/Hud/Gas", 1, 0}, Case{"/Hud/Brake", 0, 1}, Case{"/Hud/Reverse", -1, 0}}) {
        SCOPED_TRACE(c.pedal);
        press(c.pedal, 1);
        frames(1);
        EXPECT_FLOAT_EQ(kit().throttle(), c.throttle);
        EXPECT_FLOAT_EQ(kit().brake(), c.brake);
        lift(c.pedal, 1);
        frames(1);
        EXPECT_EQ(kit().touch.throttle, 0.0f);
        EXPECT_EQ(kit().touch.brake, 0.0f);
    }
}

// The two buttons add up: -1 + 1 = 0. Lifting the left one takes away its share alone and leaves
// 1.
TEST_F(DriveControls, BothSteeringButtonsHeldCancelOut) {
    press("/Hud/Left", 1);
    press("/Hud/Right", 2);
    frames(1);
    EXPECT_EQ(kit().steer(), 0.0f);
    lift("/Hud/Left", 1);
    frames(1);
    EXPECT_FLOAT_EQ(kit().steer(), 1.0f);
    lift("/Hud/Right", 2);
    frames(1);
    EXPECT_EQ(kit().steer(), 0.0f);
}

TEST_F(DriveControls, AHeldButtonThatIsHiddenLetsGoAndTheLateLiftChangesNothing) {
    press("/Hud/Left", 1);
    press("/Hud/Gas", 2);
    frames(1);
    EXPECT_FLOAT_EQ(kit().steer(), -1.0f);
    // Two ways of losing a control under a finger: the object made inactive and the component
    // disabled.
    object("/Hud/Left").setActive(false);
    get<eng::Pedal>("/Hud/Gas").setEnabled(false);
    // No frame has run since, so the input must be let go at the moment of hiding. Waiting for the
    // finger's release would leave the tractor steering.
    EXPECT_EQ(kit().steer(), 0.0f);
    EXPECT_EQ(kit().throttle(), 0.0f);
    // The fingers lift after their controls are gone. If the release were counted a second time,
    // the steering would end at +1 instead of 0.
    pointer(Type::Up, 1, {0, 0});
    pointer(Type::Up, 2, {0, 0});
    frames(1);
    EXPECT_EQ(kit().touch.steerButtons, 0.0f);
    EXPECT_EQ(kit().touch.throttle, 0.0f);
}

TEST_F(DriveControls, TurningTheWheelClockwiseSteersRightAndItSpringsBack) {
    auto rect = *engine().ui().screenRect(object("/Hud/Wheel"));
    glm::vec2 c = centre("/Hud/Wheel");
    // 0.4 of the width from the centre keeps the finger inside the wheel's rect, which ends at
    // 0.5.
    float r = rect.w * 0.4f;
    // Grab it at three o'clock and turn to six o'clock (screen y runs down): a quarter turn
    // clockwise.
    pointer(Type::Down, 1, c + glm::vec2(r, 0));
    // Nine moves of 10 degrees make the quarter turn. They are handled in one frame, so each move
    // must count by itself.
    for (int i = 1; i <= 9; ++i) {
        float a = glm::radians(10.0f * i);
        pointer(Type::Move, 1, c + glm::vec2(r * std::cos(a), r * std::sin(a)));
    }
    frames(1);
    auto& wheel = get<eng::SteeringWheel>("/Hud/Wheel");
    // Clockwise is negative for the wheel's angle but positive for steering. The limit is 180
    // degrees, so 90 degrees give a steer of 0.5.
    EXPECT_NEAR(wheel.angle(), -90.0f, 0.5f);
    EXPECT_NEAR(kit().steer(), 0.5f, 0.01f);
    // What is drawn turns with it.
    EXPECT_NEAR(object("/Hud/Wheel").transform().localEulerAngles().z, 270.0f, 0.5f);

    pointer(Type::Up, 1, c + glm::vec2(0, r));
    frames(1);
    EXPECT_GT(wheel.angle(), -90.0f);
    // Twenty frames are a third of a second, enough for 120 degrees, so the wheel has time to
    // spare and must stop at exactly 0 without overshooting.
    frames(20);  // 90 degrees at 360 a second
    EXPECT_EQ(wheel.angle(), 0.0f);
    EXPECT_EQ(kit().steer(), 0.0f);
}

// The finger goes round by 400 degrees in small steps. The angle must add these up and stay at
// -180, where steering is full, rather than jump when the finger crosses the far side.
TEST_F(DriveControls, TheWheelStopsAtItsLimit) {
    glm::vec2 c = centre("/Hud/Wheel");
    float r = 90;
    pointer(Type::Down, 1, c + glm::vec2(r, 0));
    for (int i = 1; i <= 40; ++i) {  // more than a full turn clockwise
        float a = glm::radians(10.0f * i);
        pointer(Type::Move, 1, c + glm::vec2(r * std::cos(a), r * std::sin(a)));
    }
    frames(1);
    EXPECT_FLOAT_EQ(get<eng::SteeringWheel>("/Hud/Wheel").angle(), -180.0f);
    EXPECT_FLOAT_EQ(kit().steer(), 1.0f);
}

}  // namespace
}  // namespace physicstest
