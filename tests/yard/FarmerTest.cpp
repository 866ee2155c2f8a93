#include "../frontend/FrontEndFixture.h"
#include "platform/Lifecycle.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Joystick.h"
#include "yard/PlayerController.h"

namespace fd {
namespace {

// The real yard at wheat level 1, past its instruction, with the joystick shown.
struct Walk : test::FrontEnd {
    eng::SceneObject* farmer = nullptr;
    PlayerController* pc = nullptr;
    eng::ScreenRect stick{};
    float reach = 0;  // screen pixels from the stick's centre to full input
    void SetUpYard() {
        openYard(1, 1);
        ASSERT_TRUE(runUntil([&] { return shown("/UI/Instruction Panel"); }, 2));
        tap("/UI/Instruction Panel/Window/OK");
        farmer = &at("/Farmer");
        pc = farmer->getComponent<PlayerController>();
        stick = *engine->ui().screenRect(at("/UI/Joystick"));
        reach = 100 * engine->ui().scaleOf(at("/UI/Joystick"));  // past the radius
    }
    void push(eng::PointerEvent::Type type, float h, float v) {
        backend->queue(
            {type, 3, stick.x + stick.w / 2 + h * reach, stick.y + stick.h / 2 - v * reach});
    }
    glm::vec3 pos() const { return farmer->transform().position(); }
    float yaw() const {
        return glm::degrees(
            std::atan2(farmer->transform().forward().x, farmer->transform().forward().z));
    }
};

TEST(Farmer, WalksAtFiveForwardAndThreeAndAHalfBackward) {
    struct Case {
        float v, speed, blend;
    } cases[] = {{1, 5.0f, 1.0f}, {-1, 3.5f, -1.0f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.v);
        Walk t;
        t.SetUpYard();
        glm::vec3 start = t.pos(), f = t.farmer->transform().forward();
        t.push(eng::PointerEvent::Type::Down, 0, c.v);
        t.frames(15);  // a quarter second: the blend is full
        EXPECT_NEAR(t.pc->moveZ(), c.blend, 1e-4f);
        t.frames(45);
        EXPECT_NEAR(glm::dot(t.pos() - start, f), c.speed * c.v, 0.15f);
        // Letting go stops him at once; the blend eases back within a quarter second.
        t.push(eng::PointerEvent::Type::Up, 0, c.v);
        t.frames(1);
        glm::vec3 stopped = t.pos();
        t.frames(15);
        EXPECT_NEAR(glm::distance(t.pos(), stopped), 0.0f, 0.02f);
        EXPECT_EQ(t.pc->moveZ(), 0.0f);
        // The figure swings its legs with the blend, and stands still at rest.
        EXPECT_EQ(t.farmer->getComponent<eng::Animator>()->limbAngle(0), 0.0f);
    }
}

TEST(Farmer, ShowsTheWalkOnHisLegs) {
    Walk t;
    t.SetUpYard();
    t.push(eng::PointerEvent::Type::Down, 0, 1);
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        t.frames(1);
        widest = std::max(widest, std::abs(t.at("/Farmer/Leg L").transform().localEulerAngles().x));
    }
    EXPECT_GT(widest, 20.0f);
}

TEST(Farmer, AFingerOnTheDragAreaTurnsHimInsteadOfTheStick) {
    Walk t;
    t.SetUpYard();
    float before = t.yaw();
    t.push(eng::PointerEvent::Type::Down, 1, 0);  // full right
    t.frames(30);
    float turned = t.yaw() - before;
    EXPECT_NEAR(turned, 55.0f, 2.0f);  // 110 degrees a second for half a second
    auto area = *t.engine->ui().screenRect(t.at("/UI/Move Around"));
    float x = area.x + area.w / 2, y = area.y + area.h / 2;
    t.backend->queue({eng::PointerEvent::Type::Down, 4, x, y});
    t.frames(1);
    EXPECT_TRUE(t.pc->rotateByFinger);
    float held = t.yaw();
    t.frames(30);
    EXPECT_NEAR(t.yaw(), held, 0.01f);  // the stick's sideways push no longer turns him
    for (int i = 0; i < 10; ++i) {
        x -= 20;
        t.backend->queue({eng::PointerEvent::Type::Move, 4, x, y});
        t.frames(1);
    }
    EXPECT_LT(t.yaw(), held - 5.0f);  // dragged left: turned left
    t.backend->queue({eng::PointerEvent::Type::Up, 4, x, y});
    t.frames(1);
    EXPECT_FALSE(t.pc->rotateByFinger);
}

TEST(Farmer, ShopAreasStopTheJoystickOtherTriggersDoNot) {
    struct Case {
        std::string tag;
        bool stops;
    } cases[] = {
        {"Bank", true}, {"PestShop", true}, {"VehicleShop", true}, {"Crop", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        Walk t;
        t.SetUpYard();
        auto& stick = *t.at("/UI/Joystick").getComponent<eng::Joystick>();
        t.push(eng::PointerEvent::Type::Down, 0, 1);
        t.frames(2);
        ASSERT_GT(stick.vertical(), 0.9f);
        auto& door = t.at("/Counters/Bank Door");
        door.tag = c.tag;
        eng::lifecycleOf(*t.engine).deliverTrigger(*t.farmer, *door.getComponent<eng::Collider>(),
                                                   true);
        EXPECT_EQ(stick.vertical() == 0.0f, c.stops);
        // The finger is still down: only moving the stick again walks him on.
        glm::vec3 p = t.pos();
        t.frames(10);
        EXPECT_EQ(glm::distance(t.pos(), p) < 1e-3f, c.stops);
    }
}

// The bank door in the real yard, reached on foot.
TEST(Farmer, WalkingIntoTheBankStopsHim) {
    Walk t;
    t.SetUpYard();
    auto& stick = *t.at("/UI/Joystick").getComponent<eng::Joystick>();
    t.farmer->transform().localPosition = {16.5f, 0, 4};
    t.farmer->transform().setLocalEulerAngles({0, 90, 0});  // facing the bank, 1.5 m off
    t.frames(2);
    t.push(eng::PointerEvent::Type::Down, 0, 1);
    EXPECT_TRUE(t.runUntil([&] { return stick.vertical() == 0.0f && t.pc->moveZ() < 1; }, 2));
    EXPECT_LT(t.pos().x, 19.5f);
}

TEST(Showpieces, TurnAtTwentyFiveDegreesASecond) {
    test::FrontEnd t;
    t.openYard(1, 1);
    auto& table = t.at("/Showroom/Tractor Table").transform();
    float before = table.localEulerAngles().y;
    t.frames(60);
    float d = table.localEulerAngles().y - before;
    if (d < 0) d += 360;
    EXPECT_NEAR(d, 25.0f, 0.5f);
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

// Keys walk and turn him while the joystick is on screen, and not while an offer covers it.
TEST(Farmer, KeysWalkAndTurnHimWhileTheJoystickIsShown) {
    Walk t;
    t.SetUpYard();
    glm::vec3 start = t.pos(), f = t.farmer->transform().forward();
    float yaw = t.yaw();
    for (int i = 0; i < 60; ++i) {
        t.backend->pendingInput().throttle = 1;
        t.backend->pendingInput().steer = 0.5f;
        t.frames(1);
    }
    EXPECT_GT(glm::dot(t.pos() - start, f), 3.0f);
    EXPECT_GT(t.yaw() - yaw, 20.0f);
    t.at("/UI/Joystick").setActive(false);
    glm::vec3 p = t.pos();
    for (int i = 0; i < 30; ++i) {
        t.backend->pendingInput().throttle = 1;
        t.frames(1);
    }
    EXPECT_LT(glm::distance(t.pos(), p), 0.05f);
}

}  // namespace
}  // namespace fd
