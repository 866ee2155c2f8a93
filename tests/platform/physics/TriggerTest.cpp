// Trigger enter and exit as the game sees them: scenes loaded from data, bodies moving
// through the physics step, events counted on the components of both sides.
#include <gtest/gtest.h>

#include "PhysicsHarness.h"
#include "platform/render/RenderSystem.h"

namespace physicstest {
namespace {

class Triggers : public PhysicsTest {};

struct GateCase {
    const char* name;
    bool boxTrigger, gateTrigger;
};

class GateCases : public PhysicsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateCases, BoxThroughGateEntersOnceAndExitsOnceOnBothSides) {
    load("gate");
    get<eng::BoxCollider>("/Box").isTrigger = GetParam().boxTrigger;
    get<eng::BoxCollider>("/Gate").isTrigger = GetParam().gateTrigger;
    get<eng::RigidBody>("/Box").setVelocity({0, 0, 3});
    seconds(4);

    EXPECT_EQ(triggers("/Box").lines, (Lines{"enter:Gate", "exit:Gate"}));
    EXPECT_EQ(triggers("/Gate").lines, (Lines{"enter:Box", "exit:Box"}));
    // The gate's unit box is scaled to 2 m: the 1 m box touches it with its front at z = 5
    // and leaves it with its back at z = 7.
    ASSERT_EQ(triggers("/Box").atZ.size(), 2u);
    EXPECT_NEAR(triggers("/Box").atZ[0], 4.5f, 0.08f);
    EXPECT_NEAR(triggers("/Box").atZ[1], 7.5f, 0.08f);
    EXPECT_GT(pos("/Box").z, 11.0f) << "a trigger does not stop anything";
}

INSTANTIATE_TEST_SUITE_P(, GateCases,
                         ::testing::Values(GateCase{"SolidIntoTrigger", false, true},
                                           GateCase{"TriggerIntoTrigger", true, true},
                                           GateCase{"TriggerIntoSolid", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, SolidIntoSolidCollidesAndReportsNothing) {
    load("gate");
    get<eng::BoxCollider>("/Gate").isTrigger = false;
    get<eng::RigidBody>("/Box").setVelocity({0, 0, 3});
    seconds(4);
    EXPECT_TRUE(triggers("/Box").lines.empty());
    EXPECT_TRUE(triggers("/Gate").lines.empty());
    EXPECT_LT(pos("/Box").z, 4.6f) << "stopped at the gate's face";
    EXPECT_FLOAT_EQ(pos("/Box").y, 0.5f) << "height is the scene's";
}

TEST_F(Triggers, TriggerOnAChildReachesTheVehicleItBelongsTo) {
    load("plough_bar");
    EXPECT_EQ(get<eng::BoxCollider>("/Cart/Bar").attachedRigidbody(),
              &get<eng::RigidBody>("/Cart"));
    get<eng::RigidBody>("/Cart").setVelocity({0, 0, 4});
    seconds(4);

    Lines both{"enter:Piece", "exit:Piece"};
    EXPECT_EQ(triggers("/Cart/Bar").lines, both);
    EXPECT_EQ(triggers("/Cart").lines, both) << "the body's object hears its child's trigger";
    EXPECT_EQ(triggers("/Piece").lines, (Lines{"enter:Bar", "exit:Bar"}));
    EXPECT_NEAR(pos("/Cart/Bar").z, pos("/Cart").z + 1.5f, 1e-4f) << "the child rides along";
}

// How the plough carries its own body when it is hooked on: not at all, a kinematic one, or
// a dynamic one (which then rides on the tractor instead of simulating on its own).
struct HookCase {
    const char* name;
    bool body, kinematic;
    bool tractorHears;  // only when the plough's collider belongs to the tractor's body
};

class HookCases : public PhysicsTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookCases, PloughHookedOnAMovingTractorMovesWithItAndKeepsReporting) {
    load("hook");
    eng::SceneObject& plough = object("/Plough");
    if (GetParam().body) {
        auto& rb = plough.addComponent<eng::RigidBody>();
        rb.setKinematic(GetParam().kinematic);
    }
    frames(2);
    EXPECT_TRUE(triggers("/Plough").lines.empty());

    plough.transform().setParent(&object("/Tractor").transform(), false);
    eng::Ref<TriggerLog> ploughLog(plough.getComponent<TriggerLog>());
    plough.transform().localPosition = {0, 0, -2.5f};
    get<eng::RigidBody>("/Tractor").setVelocity({0, 0, 4});
    seconds(6);

    glm::vec3 tractor = pos("/Tractor");
    EXPECT_NEAR(tractor.z, 24.0f, 0.1f) << "the plough's frame must not push its own tractor";
    EXPECT_NEAR(tractor.x, 0.0f, 0.01f);
    EXPECT_NEAR(plough.transform().position().z, tractor.z - 2.5f, 1e-3f);

    Lines fieldLines, ploughLines;
    for (int i = 0; i < 4; ++i) {
        std::string piece = "Field (" + std::to_string(i) + ")";
        EXPECT_EQ(triggers("/" + piece).lines, (Lines{"enter:Plough", "exit:Plough"})) << piece;
        ploughLines.push_back("enter:" + piece);
        ploughLines.push_back("exit:" + piece);
    }
    // Pieces 2.5 m apart and a 1 m plough bar: each one is left before the next is reached.
    EXPECT_EQ(ploughLog->lines, ploughLines);
    if (GetParam().tractorHears)
        EXPECT_EQ(triggers("/Tractor").lines, ploughLines);
    else
        EXPECT_TRUE(triggers("/Tractor").lines.empty());
}

INSTANTIATE_TEST_SUITE_P(, HookCases,
                         ::testing::Values(HookCase{"NoBody", false, false, true},
                                           HookCase{"KinematicBody", true, true, false},
                                           HookCase{"DynamicBody", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, StayingInsideEntersOnce) {
    load("dropout");
    seconds(2);
    EXPECT_EQ(triggers("/Cart").lines, (Lines{"enter:Zone"}));
    EXPECT_EQ(triggers("/Zone").lines, (Lines{"enter:Cart"}));
    EXPECT_TRUE(
        physics().overlapping(get<eng::BoxCollider>("/Cart"), get<eng::BoxCollider>("/Zone")));
}

TEST_F(Triggers, SwitchingASideOffDropsThePairWithoutAnExitAndOnAgainEntersAgain) {
    load("dropout");
    frames(2);
    object("/Zone").setActive(false);
    frames(3);
    EXPECT_EQ(triggers("/Cart").lines, (Lines{"enter:Zone"}));
    object("/Zone").setActive(true);
    frames(2);
    EXPECT_EQ(triggers("/Cart").lines, (Lines{"enter:Zone", "enter:Zone"}));

    get<eng::BoxCollider>("/Cart").setEnabled(false);
    frames(3);
    EXPECT_EQ(triggers("/Zone").lines, (Lines{"enter:Cart", "enter:Cart"}));
    get<eng::BoxCollider>("/Cart").setEnabled(true);
    frames(2);
    EXPECT_EQ(triggers("/Zone").lines, (Lines{"enter:Cart", "enter:Cart", "enter:Cart"}));

    object("/Zone").destroy();
    frames(3);
    EXPECT_EQ(triggers("/Cart").lines.size(), 3u) << "no exit from a destroyed zone";
}

// A hook that switches the other side off while events are being handed out must not reach
// a collider that is gone.
class SwitchOffOnEnter : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> victim;

  protected:
    void onTriggerEnter(eng::Collider&) override {
        if (victim) victim->setActive(false);
    }
};

TEST_F(Triggers, AHookSwitchingTheOtherSideOffStopsItsDelivery) {
    engine().types().add<SwitchOffOnEnter>("SwitchOffOnEnter");
    load("dropout");
    auto& hook = object("/Cart").addComponent<SwitchOffOnEnter>();
    hook.victim = &object("/Zone");
    frames(3);
    EXPECT_FALSE(object("/Zone").activeInHierarchy());
    EXPECT_TRUE(triggers("/Zone").lines.empty()) << "switched off before its turn";
    EXPECT_LE(triggers("/Cart").lines.size(), 1u);
}

TEST_F(Triggers, ATeleportedTriggerIsSeenWhereItLanded) {
    load("plough_bar");
    frames(1);
    object("/Piece").transform().setPosition({1.8f, 0, 1.5f});  // right under the bar
    frames(1);
    EXPECT_EQ(triggers("/Piece").lines, (Lines{"enter:Bar"}));
    object("/Piece").transform().setPosition({0, 0, 30});
    frames(1);
    EXPECT_EQ(triggers("/Piece").lines, (Lines{"enter:Bar", "exit:Bar"}));
}

TEST_F(Triggers, ABadSizeIsReportedOnceAndTheSceneRunsOn) {
    load("bad_size");
    get<eng::RigidBody>("/Box").setVelocity({0, 0, 3});
    seconds(2);
    auto errors = log().errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("BoxCollider on /Flat"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("size"), std::string::npos) << errors[0];
    EXPECT_GT(pos("/Box").z, 5.0f);
}

TEST_F(Triggers, GizmosDrawTheTriggerBoxesWhenOn) {
    load("plough_bar");
    frames(1);
    EXPECT_TRUE(backend().lastRender().gizmos.empty());
    physics().drawGizmos = true;
    frames(1);
    // The bar and the piece; the cart's own box is solid. The render list is in display
    // space, so the centres are compared there.
    const auto& gizmos = backend().lastRender().gizmos;
    ASSERT_EQ(gizmos.size(), 2u);
    std::vector<glm::vec3> centres{glm::vec3(gizmos[0].world[3]), glm::vec3(gizmos[1].world[3])};
    for (glm::vec3 want : {glm::vec3(0, 0, 1.5f), glm::vec3(1.8f, 0, 6)}) {
        glm::vec3 shown = eng::RenderSystem::toDisplay(want);
        EXPECT_TRUE(std::any_of(centres.begin(), centres.end(),
                                [&](const glm::vec3& c) { return glm::length(c - shown) < 1e-3f; }))
            << want.x << " " << want.z;
    }
}

}  // namespace
}  // namespace physicstest
