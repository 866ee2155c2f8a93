// Tweens as the game uses them: a plough lowered and raised, a sign that turns, an animation
// set up in scene data and played by a button.
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../render/SceneFixture.h"
#include "platform/tween/TweenSystem.h"

namespace scenetest {
namespace {

using eng::Ease;

float yawOf(const eng::Transform& t) {
    return t.localEulerAngles().y;
}

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A tween leaves from where the object is and lands on its target only if its curve meets these
// two ends, OutBack with its overshoot included.
TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease e :
         {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
          Ease::InOutCubic, Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::OutBack}) {
        EXPECT_FLOAT_EQ(eng::applyEase(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_FLOAT_EQ(eng::applyEase(e, 1.0f), 1.0f) << static_cast<int>(e);
    }
}

TEST(Easing, KnownValues) {
    // By hand: OutQuad at 0.5 is 1 - 0.5^2 = 0.75, and InOutCubic at 0.25 is 4 x 0.25^3 = 0.0625.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InOutQuint, 0.25f, 16.0f / 1024.0f},         // 16 t^5
        {Ease::InOutQuint, 0.75f, 1.0f - 16.0f / 1024.0f},  // 1 - (-2t + 2)^5 / 2
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(eng::applyEase(c.ease, c.t), c.expected, 1e-6f)
            << static_cast<int>(c.ease) << " at " << c.t;
    EXPECT_GT(eng::applyEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots before settling
}

class Tweens : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        load();
    }
    // Counts the tweens the system still holds; zero at the end of a test shows that finished or
    // orphaned ones were let go.
    size_t running() { return engine().system<eng::TweenSystem>()->running(); }
};

TEST_F(Tweens, OneSecondMoveEndsExactlyOnFrameSixtyAndStays) {
    eng::Transform& t = create("Crate").transform();
    const glm::vec3 to{4.0f, -1.5f, 10.0f};
    eng::TweenHandle h = eng::tweenLocalPosition(t, to, 1.0f);
    // The tests count on 60 frames to the second, so 30 frames are half of this tween.
    frames(30);
    // Default easing is OutQuad: three quarters of the way at half time.
    expectNear(t.localPosition, to * 0.75f, 1e-3f);
    // On frame 59 OutQuad stands at 1 - (1/60)^2, about 0.9997: close to the target but not on it,
    // and the handle is still live.
    frames(29);
    EXPECT_NE(t.localPosition, to);
    EXPECT_TRUE(h);
    frames(1);
    // Equality is exact on purpose: the last step must land on the target itself, with no rounding
    // left over, and the handle turns false in that same frame.
    EXPECT_EQ(t.localPosition, to);
    EXPECT_FALSE(h);
    frames(60);
    EXPECT_EQ(t.localPosition, to);
    EXPECT_EQ(running(), 0u);
}

TEST_F(Tweens, RunOnScaledTime) {
    eng::Transform& t = create("Crate").transform();
    eng::tweenLocalPosition(t, {1, 0, 0}, 1.0f, {.ease = Ease::Linear});
    // A scale of 0 holds the tween without ending it. At 2, 15 frames count as 2 x 15/60 = 0.5 s,
    // half of a linear move.
    engine().time().setTimeScale(0.0f);
    frames(30);
    EXPECT_EQ(t.localPosition, glm::vec3(0.0f));
    engine().time().setTimeScale(2.0f);
    frames(15);
    EXPECT_NEAR(t.localPosition.x, 0.5f, 1e-4f);
}

TEST_F(Tweens, RotationTurnsTheShortWayThroughZero) {
    eng::Transform& t = create("Sign").transform();
    t.setLocalEulerAngles({0, 350, 0});
    eng::tweenLocalRotation(t, {0, 10, 0}, 1.0f, {.ease = Ease::Linear});
    bool passedZero = false;
    // From 350 to 10 is 20 degrees through zero, a third of a degree per frame. i == 29 is the
    // 30th frame, half way, where yaw is 0 and may read as just under 360.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        float yaw = yawOf(t);
        // Never the long way round through 180.
        EXPECT_TRUE(yaw >= 349.99f || yaw <= 10.01f) << "frame " << i << " yaw " << yaw;
        if (i == 29) {
            EXPECT_TRUE(yaw < 0.01f || yaw > 359.99f) << yaw;
            passedZero = true;
        }
    }
    EXPECT_TRUE(passedZero);
    EXPECT_NEAR(yawOf(t), 10.0f, 1e-3f);
}

TEST_F(Tweens, RelativeRotationTurnsInFull) {
    eng::Transform& t = create("Windmill").transform();
    // `relative` adds 360 to the starting angle. As a plain target 360 is the same direction as 0,
    // and the short way there would be no turn at all; here half time gives 180.
    eng::tweenLocalRotation(t, {0, 360, 0}, 1.0f, {.ease = Ease::Linear, .relative = true});
    frames(30);
    EXPECT_NEAR(yawOf(t), 180.0f, 1e-2f);
}

// Lowering a plough moves and tilts it at once; raising it again while it is still going
// down must leave it raised.
TEST_F(Tweens, PloughLowersWithTwoTweensAndWithdrawWins) {
    eng::Transform& plough = create("Plough").transform();
    const glm::vec3 raisedPos{-0.03f, -0.63f, -2.83f}, raisedTilt{62, 0, 0};
    const glm::vec3 loweredPos{-0.03f, -1.15f, -2.49f}, loweredTilt{11.236f, 0, 0};
    plough.localPosition = raisedPos;
    plough.setLocalEulerAngles(raisedTilt);

    eng::tweenLocalRotation(plough, loweredTilt, 1.0f);
    eng::tweenLocalPosition(plough, loweredPos, 1.0f);
    frames(60);
    expectNear(plough.localPosition, loweredPos);
    EXPECT_NEAR(plough.localEulerAngles().x, loweredTilt.x, 1e-3f);

    // Raise, then lower again, and raise half way through the lowering.
    eng::tweenLocalRotation(plough, raisedTilt, 1.0f);
    eng::tweenLocalPosition(plough, raisedPos, 1.0f);
    frames(60);
    eng::tweenLocalRotation(plough, loweredTilt, 1.0f);
    eng::tweenLocalPosition(plough, loweredPos, 1.0f);
    frames(30);
    // The lowering has 30 frames left when the raising starts with 60 of its own, so the lowering
    // ends first and cannot pull the plough back down at the end.
    eng::tweenLocalRotation(plough, raisedTilt, 1.0f);
    eng::tweenLocalPosition(plough, raisedPos, 1.0f);
    frames(1);
    // Both run; the later one writes last, so the plough heads up at once.
    EXPECT_EQ(running(), 4u);
    float y0 = plough.localPosition.y;
    frames(1);
    EXPECT_GT(plough.localPosition.y, y0);
    // With the two frames above this makes 62, enough for all four tweens to finish.
    frames(60);
    expectNear(plough.localPosition, raisedPos);
    EXPECT_NEAR(plough.localEulerAngles().x, raisedTilt.x, 1e-3f);
    EXPECT_EQ(running(), 0u);
}

TEST_F(Tweens, TweenOnDestroyedObjectIsDropped) {
    eng::SceneObject& o = create("Crate");
    eng::TweenHandle h = eng::tweenLocalScale(o.transform(), {3, 3, 3}, 1.0f);
    frames(10);
    o.destroy();
    frames(1);
    EXPECT_FALSE(eng::Ref<eng::SceneObject>(engine().activeScene()->find("/Crate")));
    frames(5);
    EXPECT_FALSE(h);
    EXPECT_EQ(running(), 0u);
    h.kill();  // harmless on a dropped tween
}

TEST_F(Tweens, KillPauseAndPlayThroughTheHandle) {
    eng::Transform& t = create("Crate").transform();
    eng::TweenHandle h = eng::tweenLocalPosition(t, {1, 0, 0}, 1.0f, {.ease = Ease::Linear});
    frames(15);
    // The first 15 frames give 0.25 and the 20 paused ones do not count, so 15 more reach 0.5. If
    // they counted, x would be about 0.83.
    h.pause();
    const glm::vec3 held = t.localPosition;
    frames(20);
    EXPECT_EQ(t.localPosition, held);
    EXPECT_TRUE(h.paused());
    h.play();
    frames(15);
    EXPECT_NEAR(t.localPosition.x, 0.5f, 1e-4f);
    // kill() leaves the value where it stands, neither finishing the move nor undoing it.
    h.kill();
    EXPECT_FALSE(h);
    frames(10);
    EXPECT_NEAR(t.localPosition.x, 0.5f, 1e-4f);
}

TEST_F(Tweens, LoopTypes) {
    eng::Transform& yoyo = create("Yoyo").transform();
    eng::Transform& inc = create("Steps").transform();
    eng::Transform& forever = create("Bob").transform();
    eng::tweenLocalPosition(yoyo, {0, 2, 0}, 0.5f,
                            {.ease = Ease::Linear, .loops = 2, .loopType = eng::LoopType::Yoyo});
    eng::tweenLocalPosition(
        inc, {1, 0, 0}, 0.5f,
        {.ease = Ease::Linear, .loops = 3, .loopType = eng::LoopType::Incremental});
    eng::TweenHandle bob = eng::tweenLocalPosition(forever, {0, 1, 0}, 0.5f, {.loops = -1});
    // Each loop lasts 30 frames. At 45 the yoyo is half way through its second loop, back from 2
    // to 1.
    frames(45);
    EXPECT_NEAR(yoyo.localPosition.y, 1.0f, 1e-4f);  // on its way back down
    // By frame 90 the yoyo has long ended where it began, and the incremental tween has added 1
    // three times, each loop starting where the last one stopped.
    frames(45);
    EXPECT_EQ(yoyo.localPosition, glm::vec3(0.0f));
    EXPECT_NEAR(inc.localPosition.x, 3.0f, 1e-4f);
    // With loops at -1 there is no last loop: after 690 frames, which is 23 loops, the handle is
    // still live.
    frames(600);
    EXPECT_TRUE(bob);
}

// An animation from scene data, played and paused by the game's buttons.
TEST_F(Tweens, TweenAnimationPlaysPausesAndRestarts) {
    // Gate has no autoPlay and so waits for a call; Flag starts by itself. As the checks below
    // show, type 0 moves the object and type 1 turns it.
    load(R"({"objects": [
      {"name": "Gate", "position": [0, 0, 0],
       "components": [{"type": "TweenAnimation", "animationType": 0, "endValue": [0, 0, 6],
                       "duration": 2.0, "ease": 0}]},
      {"name": "Flag",
       "components": [{"type": "TweenAnimation", "animationType": 1, "endValue": [0, 90, 0],
                       "duration": 0.5, "autoPlay": true}]}]})");
    eng::SceneObject& gate = object("/Gate");
    auto* anim = gate.getComponent<eng::TweenAnimation>();
    ASSERT_NE(anim, nullptr);
    frames(30);
    EXPECT_EQ(gate.transform().localPosition, glm::vec3(0.0f));     // waits to be played
    EXPECT_NEAR(yawOf(object("/Flag").transform()), 90.0f, 1e-3f);  // played by itself

    ASSERT_TRUE(anim->callOperation("DOPlay"));
    frames(60);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(gate.transform().localPosition.z, 3.0f, 1e-4f);
    ASSERT_TRUE(anim->callOperation("DOPause"));
    EXPECT_FALSE(anim->isPlaying());
    frames(60);
    EXPECT_NEAR(gate.transform().localPosition.z, 3.0f, 1e-4f);
    ASSERT_TRUE(anim->callOperation("DOPlay"));  // resumes, does not start over
    // This is the second half of the 2 s; had the call started over, the gate would stand at 3
    // again.
    frames(60);
    EXPECT_EQ(gate.transform().localPosition, glm::vec3(0, 0, 6));
    EXPECT_FALSE(anim->isPlaying());

    ASSERT_TRUE(anim->callOperation("DORestart"));
    // The restart puts the gate back at once, before a frame runs. 30 frames are then a quarter of
    // 2 s, and a quarter of 6 is 1.5.
    EXPECT_EQ(gate.transform().localPosition, glm::vec3(0.0f));
    frames(30);
    EXPECT_NEAR(gate.transform().localPosition.z, 1.5f, 1e-4f);
}

TEST_F(Tweens, TweenAnimationGoesWithItsObject) {
    load(R"({"objects": [{"name": "Spinner", "components": [
      {"type": "TweenAnimation", "endValue": [0, 360, 0], "relative": true, "loops": -1,
       "autoPlay": true}]}]})");
    frames(5);
    // The tween loops without end, so in this test only destroying its object can take it out of
    // the system.
    EXPECT_EQ(running(), 1u);
    object("/Spinner").destroy();
    frames(2);
    EXPECT_EQ(running(), 0u);
}

}  // namespace
}  // namespace scenetest
