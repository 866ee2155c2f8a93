// The follow camera behind a tractor driven through the kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../physics/PhysicsHarness.h"
#include "platform/vehicle/FollowCamera.h"

namespace physicstest {
namespace {

// Measures the camera against its target in the target's own terms, so the checks hold wherever
// the tractor has driven.
class Follow : public PhysicsTest {
  protected:
    // Horizontal distance, how far behind (1: straight behind) and height over the target.
    struct Placement {
        float distance, behind, height;
    };
    // The vector runs from camera to target with height removed. With the camera 7 m behind a
    // target facing +z it is (0, 0, 7), which gives distance 7 and behind 1; a camera at the side
    // would give 0. The camera must not be straight above the target, since a zero vector cannot
    // be normalised.
    Placement placement(const std::string& target) {
        glm::vec3 t = pos(target), c = pos("/Camera");
        glm::vec3 flat{t.x - c.x, 0, t.z - c.z};
        glm::vec3 f = object(target).transform().forward();
        f.y = 0;
        return {glm::length(flat), glm::dot(glm::normalize(flat), glm::normalize(f)), c.y - t.y};
    }
    // Compares the view direction with the line to a point lookHeight above the target. A dot
    // product of 0.9999 allows a bit less than one degree.
    void expectLooksAt(const std::string& target, float lookHeight) {
        glm::vec3 c = pos("/Camera");
        glm::vec3 want = glm::normalize(pos(target) + glm::vec3(0, lookHeight, 0) - c);
        EXPECT_GT(glm::dot(object("/Camera").transform().forward(), want), 0.9999f);
    }
};

// A single frame must be enough: no gliding in from the camera's place in the scene.
TEST_F(Follow, SnapsBehindOnTheFirstFrame) {
    load("follow");
    frames(1);
    Placement p = placement("/Tractor");
    EXPECT_NEAR(p.distance, 7.0f, 1e-3f);
    EXPECT_NEAR(p.behind, 1.0f, 1e-4f);
    EXPECT_NEAR(p.height, 3.2f, 1e-3f);
    expectLooksAt("/Tractor", 1.2f);
}

TEST_F(Follow, EndsBehindTheTargetAtTheFollowDistanceAfterATurn) {
    load("follow");
    eng::InputFrame turn;
    turn.throttle = 1;
    turn.steer = 1;
    seconds(3, &turn);
    // Mid-turn the camera lags round the target, but never closer or further.
    Placement mid = placement("/Tractor");
    EXPECT_NEAR(mid.distance, 7.0f, 1e-3f);
    // 0.999 is about 2.6 degrees off straight behind, so this shows the lag is really there before
    // the straight part removes it.
    EXPECT_LT(mid.behind, 0.999f);

    eng::InputFrame straight;
    straight.throttle = 1;
    seconds(3, &straight);
    Placement p = placement("/Tractor");
    EXPECT_NEAR(p.distance, 7.0f, 1e-3f);
    EXPECT_GT(p.behind, 0.999f);
    EXPECT_NEAR(p.height, 3.2f, 0.01f);
    expectLooksAt("/Tractor", 1.2f);
}

// Through a full-lock turn, from a standstill up to top speed, the camera stays within 20
// degrees of straight behind, and a machine hitched 3.5 m behind the tractor stays inside a
// 60-degree (vertical) view.
TEST_F(Follow, StaysBehindThroughAFullLockTurnWithTheMachineInView) {
    load("follow_hitched");
    // A plain child object stands in for the hitched machine, so it follows the tractor rigidly.
    auto& machine = scene().createObject("Machine", &object("/Tractor").transform());
    machine.transform().localPosition = {0, -0.6f, -3.5f};
    frames(1);
    eng::InputFrame turn;
    turn.throttle = 1;
    turn.steer = 1;
    float worstLag = 0, worstUp = 0, worstSide = 0;
    // Ten seconds at 60 frames a second, checked in each frame, because the worst moment may come
    // while the tractor is still speeding up.
    for (int i = 0; i < 60 * 10; ++i) {
        frames(1, &turn);
        const eng::Transform& cam = object("/Camera").transform();
        glm::vec3 look = cam.forward(), heading = object("/Tractor").transform().forward();
        // Wraps the difference of two headings: 179 and -179 degrees differ by 358, which becomes
        // 2.
        float lag = std::abs(std::remainder(
            glm::degrees(std::atan2(look.x, look.z) - std::atan2(heading.x, heading.z)), 360.0f));
        worstLag = std::max(worstLag, lag);
        // Turns the machine's position into camera space, where z points along the view.
        glm::vec3 local = glm::inverse(cam.rotation()) * (pos("/Tractor/Machine") - cam.position());
        // Angle off the view axis. A machine behind the camera has a negative z and gives more
        // than 90 degrees, so it fails the limit too.
        worstUp = std::max(worstUp, glm::degrees(std::atan2(std::abs(local.y), local.z)));
        worstSide = std::max(worstSide, glm::degrees(std::atan2(std::abs(local.x), local.z)));
    }
    EXPECT_LE(worstLag, 20.0f + 1e-3f);
    // Half of the 60-degree vertical view.
    EXPECT_LT(worstUp, 30.0f);
    EXPECT_LT(worstSide, 45.0f);
}

// Changing the target while running must snap as the first frame does, not swing over from the
// tractor.
TEST_F(Follow, ANewTargetIsTakenUpAtOnce) {
    load("follow");
    frames(5);
    get<eng::FollowCamera>("/Camera").target = &object("/Cart");
    frames(1);
    Placement p = placement("/Cart");
    EXPECT_NEAR(p.distance, 7.0f, 1e-3f);
    EXPECT_NEAR(p.behind, 1.0f, 1e-4f);
    expectLooksAt("/Cart", 1.2f);
}

TEST_F(Follow, AGoneTargetLeavesTheCameraWhereItIs) {
    load("follow");
    frames(2);
    glm::vec3 at = pos("/Camera");
    object("/Tractor").destroy();
    frames(3);
    // Exact equality: without a target the camera must not be written at all, not even drift
    // slightly.
    EXPECT_EQ(pos("/Camera"), at);
}

}  // namespace
}  // namespace physicstest
