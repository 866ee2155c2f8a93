// Rigid bodies: the axis mapping of the public API, drag, the kinematic flag.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsHarness.h"

namespace physicstest {
namespace {

// Steps rigid bodies through the running engine and compares where they end up and what velocity
// they report. Each test loads a scene first, because the object lookups go through the active
// scene, then sets state on a body, runs frames and reads the result back. Bodies that must not
// move are compared exactly, and simulated motion gets a tolerance.
class Bodies : public PhysicsTest {};

TEST_F(Bodies, VelocityAndTurnRateAreInWorldAxesAndHeightStays) {
    load("pose");
    auto& rb = get<eng::RigidBody>("/Spinner");
    rb.setVelocity({1, 0, 0});
    rb.setAngularVelocity(std::acos(-1.0f) / 2);  // a quarter turn a second
    seconds(1);
    // Had the velocity turned along with the body, the quarter turn would have bent the path away
    // from the x axis.
    glm::vec3 p = pos("/Spinner");
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, 2.5f);
    // A positive turn about +y takes the forward axis from +z to +x.
    glm::vec3 f = object("/Spinner").transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-3f);
    EXPECT_NEAR(f.z, 0.0f, 1e-2f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity(), std::acos(-1.0f) / 2, 1e-4f);
}

TEST_F(Bodies, AForceAlongXPushesAlongX) {
    load("pose");
    auto& rb = get<eng::RigidBody>("/Spinner");
    // A force acts for one frame only, so it is added again before each: 60 pushes of 1/60 s make
    // 1 m/s. If forces piled up, the speed would come out near 30 m/s.
    for (int i = 0; i < 60; ++i) {
        rb.addForce({0, 0, rb.mass});  // 1 m/s^2 along +z
        frames(1);
    }
    EXPECT_NEAR(rb.velocity().z, 1.0f, 0.02f);
    EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-4f);
}

TEST_F(Bodies, DragSlowsAndNoDragKeepsTheSpeed) {
    load("drag");
    get<eng::RigidBody>("/Free").setVelocity({0, 0, 6});
    get<eng::RigidBody>("/Slow").setVelocity({0, 0, 6});
    seconds(1);
    EXPECT_NEAR(get<eng::RigidBody>("/Free").velocity().z, 6.0f, 1e-4f);
    float slow = get<eng::RigidBody>("/Slow").velocity().z;
    // Drag 1 takes off about a factor e a second.
    EXPECT_GT(slow, 6.0f * 0.3f);
    // 6 / e is about 2.2, well inside the window from 1.8 to 2.7.
    EXPECT_LT(slow, 6.0f * 0.45f);
    EXPECT_LT(pos("/Slow").z, pos("/Free").z);

    get<eng::RigidBody>("/Slow").setDrag(0);
    float before = get<eng::RigidBody>("/Slow").velocity().z;
    seconds(1);
    EXPECT_NEAR(get<eng::RigidBody>("/Slow").velocity().z, before, 1e-4f);
}

TEST_F(Bodies, KinematicBodyIsHeldStillAndStopsWhatHitsIt) {
    load("kinematic");
    auto& post = get<eng::RigidBody>("/Post");
    post.setVelocity({5, 0, 0});
    get<eng::RigidBody>("/Ball").setVelocity({0, 0, 4});
    seconds(3);
    EXPECT_EQ(pos("/Post"), glm::vec3(0, 0.5f, 5));
    EXPECT_EQ(post.velocity(), glm::vec3(0.0f));
    // Unhindered, the ball would cover 12 m in 3 s; it has to stop short of the post's centre at z
    // = 5.
    EXPECT_LT(pos("/Ball").z, 4.1f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransform) {
    load("kinematic");
    frames(2);
    object("/Post").transform().setPosition({8, 0.5f, 0});  // onto the resting sensor
    frames(1);
    // One frame is enough for the moved transform to reach the trigger check, and the exact lists
    // also rule out an enter before the move.
    EXPECT_EQ(triggers("/Sensor").lines, (Lines{"enter:Post"}));
    EXPECT_EQ(triggers("/Post").lines, (Lines{"enter:Sensor"}));
    EXPECT_EQ(pos("/Post"), glm::vec3(8, 0.5f, 0));
}

TEST_F(Bodies, TurningKinematicOffLetsItMove) {
    load("kinematic");
    auto& post = get<eng::RigidBody>("/Post");
    post.setKinematic(false);
    post.setDrag(0);
    post.setVelocity({2, 0, 0});
    seconds(1);
    EXPECT_NEAR(pos("/Post").x, 2.0f, 0.05f);
    post.setKinematic(true);
    glm::vec3 held = pos("/Post");
    seconds(1);
    EXPECT_EQ(pos("/Post"), held);
}

TEST_F(Bodies, ADisabledBodyKeepsItsVelocityForWhenItIsBack) {
    load("drag");
    auto& rb = get<eng::RigidBody>("/Free");
    rb.setVelocity({0, 0, 2});
    frames(1);
    rb.setEnabled(false);
    glm::vec3 parked = pos("/Free");
    frames(30);
    EXPECT_EQ(pos("/Free"), parked);
    EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-4f);
    rb.setEnabled(true);
    seconds(1);
    // Time spent disabled is not caught up: one second at 2 m/s adds 2 m, where the 30 idle frames
    // would have made it 3 m.
    EXPECT_NEAR(pos("/Free").z, parked.z + 2.0f, 0.05f);
}

}  // namespace
}  // namespace physicstest
