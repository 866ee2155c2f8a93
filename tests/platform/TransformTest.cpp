// Poses through the hierarchy: re-parenting, Euler angles and look rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "EngineHarness.h"
#include "platform/Transform.h"

namespace enginetest {
namespace {

// Absolute tolerance, used for positions, scales, degrees and the quaternion dot product alike. On
// the dot product it is much looser: 1 - 1e-4 still allows a turn of about 1.6 degrees between the
// two rotations.
constexpr float kEps = 1e-4f;

// Compares component by component without wrapping, so for angles 359.99999 and 0 count as
// different.
void expectNear(const glm::vec3& got, const glm::vec3& want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
    EXPECT_NEAR(got.z, want.z, kEps) << what;
}

// Same rotation (q and -q are one rotation).
void expectSameRotation(const glm::quat& got, const glm::quat& want, const char* what = "") {
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(got), glm::normalize(want))), 1.0f, kEps) << what;
}

// Both objects start as roots, so their local and world poses agree until a test links them. The
// parent has an offset, a quarter turn and a scale of 2 together, so leaving out one of them, or
// applying them in the wrong order, changes the result.
class Transforms : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        load("empty");
        parent = &scene().createObject("Parent").transform();
        parent->localPosition = {10, 0, 5};
        parent->setLocalEulerAngles({0, 90, 0});
        parent->localScale = glm::vec3(2.0f);
        child = &scene().createObject("Child").transform();
        child->localPosition = {1, 2, 3};
        child->setLocalEulerAngles({0, 30, 0});
    }
    eng::Transform* parent = nullptr;
    eng::Transform* child = nullptr;
};

// The child's local (1, 2, 3) turns into (3, 2, -1), doubles to (6, 4, -2) and lands at (16, 4,
// 3). The yaws add up to 90 + 30 = 120.
TEST_F(Transforms, WorldPoseGoesThroughTheParent) {
    ASSERT_TRUE(child->setParent(parent, false));
    // Scale 2, then a quarter turn about y: local +x becomes world -z.
    expectNear(child->position(), glm::vec3(10, 0, 5) + glm::vec3(3, 2, -1) * 2.0f);
    expectNear(child->eulerAngles(), {0, 120, 0});
    expectNear(child->lossyScale(), glm::vec3(2.0f));
    // A round trip through the full chain: the inverse has to undo scale, rotation and offset of
    // parent and child.
    expectNear(child->inverseTransformPoint(child->transformPoint({4, -1, 7})), {4, -1, 7});
}

// The world pose is read before the change, since keeping it means rewriting the local one. Under
// a parent of scale 2 the local scale has to become 0.5 for the world scale to stay 1.
TEST_F(Transforms, ReparentKeepingTheWorldPose) {
    glm::vec3 worldPos = child->position();
    glm::quat worldRot = child->rotation();
    ASSERT_TRUE(child->setParent(parent, true));
    expectNear(child->position(), worldPos);
    expectSameRotation(child->rotation(), worldRot);
    expectNear(child->lossyScale(), glm::vec3(1.0f));
    expectNear(child->localScale, glm::vec3(0.5f));
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(child->object().path(), "/Parent/Child");

    // And back to a root: the world pose still holds.
    ASSERT_TRUE(child->setParent(nullptr, true));
    expectNear(child->position(), worldPos);
    expectNear(child->localPosition, worldPos);
    expectNear(child->localScale, glm::vec3(1.0f));
    EXPECT_EQ(child->object().path(), "/Child");
}

// With the local values untouched, it is the world position that moves, from (1, 2, 3) to (16, 4,
// 3).
TEST_F(Transforms, ReparentKeepingTheLocalPose) {
    ASSERT_TRUE(child->setParent(parent, false));
    expectNear(child->localPosition, {1, 2, 3});
    expectNear(child->localEulerAngles(), {0, 30, 0});
    expectNear(child->localScale, glm::vec3(1.0f));
    EXPECT_NE(child->position(), glm::vec3(1, 2, 3));
}

// A refused call returns false and leaves both links as they were. The single root left is the
// parent, which shows that the failed calls did not take it out of the root list.
TEST_F(Transforms, ReparentRefusesCycles) {
    ASSERT_TRUE(child->setParent(parent));
    EXPECT_FALSE(parent->setParent(child));
    EXPECT_FALSE(parent->setParent(parent));
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(scene().roots().size(), 1u);
}

// Adding the probe gives create and enable. The parent is switched off while the child is still a
// root, so the disable comes from setParent itself, and leaving the parent enables the probe again
// at once, with no frame run.
TEST_F(Transforms, ReparentUnderAnInactiveObjectDeactivates) {
    Probe& p = child->object().addComponent<Probe>();
    parent->object().setActive(false);
    child->setParent(parent);
    EXPECT_FALSE(p.isActiveAndEnabled());
    child->setParent(nullptr);
    EXPECT_TRUE(p.isActiveAndEnabled());
    EXPECT_EQ(journal().of("Child"),
              (std::vector<std::string>{"create", "enable", "disable", "enable"}));
}

// The setters take world values and must divide out the parent: a world yaw of 45 under a parent
// at 90 is a local yaw of -45, read back as 315.
TEST_F(Transforms, SetWorldPositionAndRotationUnderARotatedParent) {
    child->setParent(parent, false);
    child->setPosition({0, 1, 0});
    child->setEulerAngles({0, 45, 0});
    expectNear(child->position(), {0, 1, 0});
    expectNear(child->eulerAngles(), {0, 45, 0});
    expectNear(child->localEulerAngles(), {0, 315, 0});
}

struct EulerCase {
    glm::vec3 degrees;
    glm::vec3 normalised;  // what reading back gives, each in [0, 360)
};

// Pure maths, so it needs no engine fixture.
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameAngles) {
    const EulerCase c = GetParam();
    glm::quat q = eng::quatFromEulerDegrees(c.degrees);
    glm::vec3 back = eng::eulerDegreesFromQuat(q);
    expectNear(back, c.normalised);
    // The angles that were read back are converted again, which checks the two functions against
    // each other as well as against the table.
    expectSameRotation(eng::quatFromEulerDegrees(back), q);
}

// Pitch stays between -90 and 90 because a rotation beyond that reads back as another triple:
// (100, 0, 0) is the same rotation as (80, 180, 180). Negative and large yaws wrap, -90 to 270 and
// 720.5 to 0.5.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}},
                                           EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{0, 270, 0}, {0, 270, 0}},
                                           EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{-30, 0, 0}, {330, 0, 0}},
                                           EulerCase{{45, 135, 300}, {45, 135, 300}},
                                           EulerCase{{80, 10, 5}, {80, 10, 5}},
                                           EulerCase{{0, 720.5f, 0}, {0, 0.5f, 0}}));

// At a pitch of 90 or -90, yaw and roll turn about the same axis, so many triples describe one
// rotation. The angles may therefore come back different, and only the rotation they build is
// compared; 89.99 covers the approach to that point.
TEST(EulerNearGimbalLock, LookingStraightDownStillGivesTheSameRotation) {
    for (glm::vec3 d : {glm::vec3(90, 30, 0), glm::vec3(-90, 0, 40), glm::vec3(89.99f, 10, 20)}) {
        glm::quat q = eng::quatFromEulerDegrees(d);
        glm::vec3 back = eng::eulerDegreesFromQuat(q);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::isnan(back[i]));
        expectSameRotation(eng::quatFromEulerDegrees(back), q);
    }
}

TEST(EulerOrder, YawTurnsForwardTowardsXAndPitchTowardsDown) {
    // Applied z, then x, then y: yaw last, as cameras and vehicles expect.
    expectNear(eng::quatFromEulerDegrees({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // A positive pitch turns forward (+z) down to -y.
    expectNear(eng::quatFromEulerDegrees({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    expectNear(eng::quatFromEulerDegrees({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Quaternion products apply the right factor first, so pitch goes before yaw here; the swapped
    // product would be a different rotation.
    glm::quat yx = eng::quatFromEulerDegrees({30, 90, 0});
    expectSameRotation(
        yx, eng::quatFromEulerDegrees({0, 90, 0}) * eng::quatFromEulerDegrees({30, 0, 0}));
}

// The targets lie ahead, to the side, diagonally behind, and 45 degrees downwards.
TEST_F(Transforms, LookAtPointsForwardAtTheTarget) {
    struct Case {
        glm::vec3 from, target;
    };
    for (Case c : {Case{{0, 0, 0}, {0, 0, 5}}, Case{{1, 0, 1}, {4, 0, 1}},
                   Case{{0, 0, 0}, {-3, 0, -3}}, Case{{2, 5, 2}, {2, 0, 7}}}) {
        child->localPosition = c.from;
        child->lookAt(c.target);
        expectNear(child->forward(), glm::normalize(c.target - c.from));
        EXPECT_NEAR(glm::dot(child->right(), glm::vec3(0, 1, 0)), 0.0f, kEps) << "no roll";
        // A level right vector alone would also pass for an object hanging upside down.
        EXPECT_GT(child->up().y, 0.0f);
    }
}

// The child sits at (16, 4, 3) and looks along world -z, a world yaw of 180. With the parent
// already turned by 90, storing that rotation as the local one would make the child face
// elsewhere.
TEST_F(Transforms, LookAtUnderARotatedParentSetsTheWorldRotation) {
    child->setParent(parent, false);
    glm::vec3 target = child->position() + glm::vec3(0, 0, -10);
    child->lookAt(target);
    expectNear(child->forward(), {0, 0, -1});
    expectNear(child->eulerAngles(), {0, 180, 0});
}

// Two degenerate directions. Looking straight up is parallel to the world up axis, so their cross
// product gives no right vector; looking at its own position gives a zero direction, which cannot
// be normalised. The first must still point forward upwards, the second only has to avoid NaN.
TEST_F(Transforms, LookAtStraightUpOrAtItselfGivesAUsableRotation) {
    child->localPosition = {0, 0, 0};
    child->lookAt({0, 10, 0});
    expectNear(child->forward(), {0, 1, 0});
    child->lookAt({0, 0, 0});
    glm::quat q = child->rotation();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(std::isnan(q[i]));
}

// Paths from a transform are relative and may climb with "..", while the scene's path starts at a
// root and yields the object rather than its transform. A missing name gives null. isChildOf also
// holds for a grandchild, as leaf is two levels below parent.
TEST_F(Transforms, FindByRelativePath) {
    child->setParent(parent);
    eng::Transform& leaf = scene().createObject("Leaf", child).transform();
    EXPECT_EQ(parent->find("Child/Leaf"), &leaf);
    EXPECT_EQ(leaf.find(".."), child);
    EXPECT_EQ(leaf.find("../../Child"), child);
    EXPECT_EQ(parent->find("Nope"), nullptr);
    EXPECT_EQ(scene().find("/Parent/Child/Leaf"), &leaf.object());
    EXPECT_TRUE(leaf.isChildOf(*parent));
    EXPECT_FALSE(parent->isChildOf(leaf));
}

}  // namespace
}  // namespace enginetest
