// Timed sequences (coroutines) and delayed calls, on a fixed frame time of 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "EngineHarness.h"
#include "platform/Sequence.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;

// Each sequence writes the frame number when it gets past a step. Tokens are shared
// pointers copied into the coroutine frame: their use count shows whether the frame is freed.
class Sequencer : public eng::Component {
  public:
    // Absolute frame numbers in the order the steps were passed; tests turn them into offsets from
    // a start frame with since().
    std::vector<long long> marks;
    bool gate = false;
    // A Wait kept as a member, so several sequences, or one sequence more than once, can await the
    // same object. Its half second must count from each co_await, not from when the component was
    // made.
    eng::Wait half{0.5f};

    long long frame() const { return engine().time().frameCount(); }
    void mark() { marks.push_back(frame()); }

    // Leaves exactly one mark, on the frame where the wait ends, so an empty list means it is
    // still waiting.
    eng::Sequence waitFor(float seconds) {
        co_await eng::wait(seconds);
        mark();
    }
    // The first mark comes before any wait and so shows that the body starts inside startSequence.
    // The token is taken by value: the coroutine frame holds one reference beside the test's own,
    // and a use count back at 1 means the frame was freed, whether it finished or was cut short.
    eng::Sequence markThenWait(std::shared_ptr<int> token) {
        mark();
        co_await eng::wait(1.0f);
        mark();
        ++*token;
    }
    // One Wait awaited twice, then the member: 15 frames, 15 more, then 30 more, so the marks fall
    // at 15, 30 and 60.
    eng::Sequence reuseWait() {
        eng::Wait w = eng::wait(0.25f);
        co_await w;
        mark();
        co_await w;
        mark();
        co_await half;
        mark();
    }
    eng::Sequence frameSteps(int n) {
        for (int i = 0; i < n; ++i) {
            co_await eng::nextFrame();
            mark();
        }
    }
    // The predicate reads the member through this, so changing gate from the test is seen at the
    // next check without restarting the sequence.
    eng::Sequence untilGate() {
        co_await eng::waitUntil([this] { return gate; });
        mark();
    }
    // Ends its own sequences while its body is still running. The coroutine frame has to stay
    // valid up to the next co_await, because the token is still written after setActive returns.
    // One increment means it stopped there; two would mean that it was resumed.
    eng::Sequence hideSelf(std::shared_ptr<int> token) {
        co_await eng::nextFrame();
        object().setActive(false);
        ++*token;  // runs on to the next wait, then ends
        co_await eng::nextFrame();
        ++*token;
    }
    eng::Sequence destroySelf(std::shared_ptr<int> token) {
        co_await eng::nextFrame();
        object().destroy();
        ++*token;
        co_await eng::nextFrame();
        ++*token;
    }
    // Same pattern as hideSelf, but through stopAllSequences while the object stays active, which
    // separates stopping from hiding.
    eng::Sequence stopEverything(std::shared_ptr<int> token) {
        co_await eng::nextFrame();
        stopAllSequences();
        ++*token;
        co_await eng::nextFrame();
        ++*token;
    }
    // The inner sequence runs only to its first wait during startSequence, so the mark of this one
    // comes first.
    eng::Sequence startsAnother() {
        co_await eng::nextFrame();
        startSequence(frameSteps(2));
        mark();
    }
    eng::Sequence breaks() {
        co_await eng::nextFrame();
        throw std::runtime_error("the seed drill jammed");
    }
};

// Puts one Sequencer on object "S" in an empty scene. The two pointers are plain observers: after
// a test destroys the object or component they must not be used, so such tests look only at tokens
// or a Ref.
class Sequences : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The type is registered before the component is added; tests that define their own
        // subclass keep the same order.
        engine().types().add<Sequencer>("Sequencer");
        load("empty");
        frames(1);
        obj = &scene().createObject("S");
        seq = &obj->addComponent<Sequencer>();
    }
    // Frames run since `start`.
    std::vector<long long> since(long long start) const {
        std::vector<long long> out;
        for (long long m : seq->marks) out.push_back(m - start);
        return out;
    }
    eng::SceneObject* obj = nullptr;
    Sequencer* seq = nullptr;
};

// At 1/60 s a frame, the expected count is seconds * 60 / timeScale rounded up, and at least 1.
// For example 0.02 s is 1.2 frames, so the wait ends on frame 2.
struct WaitCase {
    float seconds;
    float timeScale;
    long long frames;  // frames after the start at which the wait ends
};

// WithParamInterface is used instead of TestWithParam because the fixture already has a
// ::testing::Test base, and a second one would make it ambiguous.
class WaitFrames : public Sequences, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitFrames, ResumeOnTheFirstFrameThatReachesTheTime) {
    const WaitCase c = GetParam();
    frames(600);  // some clock already run, as in a game
    engine().time().setTimeScale(c.timeScale);
    long long start = seq->frame();
    seq->startSequence(seq->waitFor(c.seconds));
    // Stops one frame short of the expected one. For cases with frames equal to 1 this runs none,
    // so the check below then shows that even a zero wait does not finish inside startSequence.
    frames(static_cast<int>(c.frames) - 1);
    EXPECT_TRUE(seq->marks.empty()) << "one frame early";
    frames(1);
    EXPECT_EQ(since(start), (std::vector<long long>{c.frames}));
    // Further frames show that the sequence resumed once and was then dropped from the running
    // ones.
    frames(5);
    EXPECT_EQ(seq->marks.size(), 1u);
    EXPECT_EQ(seq->runningSequences(), 0u);
}

// The scaled cases turn 1 s into 30 frames at double speed and 120 at half speed. The 1/60 s case
// sits exactly on a frame boundary, where a rounding error in the clock would cost an extra frame.
INSTANTIATE_TEST_SUITE_P(Seconds, WaitFrames,
                         ::testing::Values(WaitCase{1.0f, 1.0f, 60}, WaitCase{0.5f, 1.0f, 30},
                                           WaitCase{2.0f, 1.0f, 120}, WaitCase{0.02f, 1.0f, 2},
                                           WaitCase{1.0f / 60.0f, 1.0f, 1}, WaitCase{0.0f, 1.0f, 1},
                                           WaitCase{1.0f, 2.0f, 30}, WaitCase{1.0f, 0.5f, 120}));

TEST_F(Sequences, RunsAtOnceUpToItsFirstWait) {
    auto token = std::make_shared<int>(0);
    long long start = seq->frame();
    seq->startSequence(seq->markThenWait(token));
    EXPECT_EQ(since(start), (std::vector<long long>{0}));
    EXPECT_EQ(seq->runningSequences(), 1u);
    frames(60);
    EXPECT_EQ(since(start), (std::vector<long long>{0, 60}));
    EXPECT_EQ(*token, 1);
    EXPECT_EQ(token.use_count(), 1) << "a finished sequence frees its frame";
}

TEST_F(Sequences, NextFrameResumesOncePerFrame) {
    long long start = seq->frame();
    seq->startSequence(seq->frameSteps(3));
    frames(5);
    EXPECT_EQ(since(start), (std::vector<long long>{1, 2, 3}));
}

TEST_F(Sequences, WaitObjectAwaitedAgainCountsFromTheSecondAwait) {
    long long start = seq->frame();
    seq->startSequence(seq->reuseWait());
    frames(120);
    EXPECT_EQ(since(start), (std::vector<long long>{15, 30, 60}));
}

// The first await starts at frame 0 and the second at frame 10, while the first is pending. They
// must end at 30 and 40: if the shared Wait stored its own deadline, the second await would move
// the first.
TEST_F(Sequences, OneWaitMemberServesTwoSequences) {
    struct Both : Sequencer {
        eng::Sequence onHalf() {
            co_await half;
            mark();
        }
    };
    engine().types().add<Both>("Both");
    auto& b = obj->addComponent<Both>();
    long long start = b.frame();
    b.startSequence(b.onHalf());
    frames(10);
    b.startSequence(b.onHalf());
    frames(60);
    ASSERT_EQ(b.marks.size(), 2u);
    EXPECT_EQ(b.marks[0] - start, 30);
    EXPECT_EQ(b.marks[1] - start, 40);
}

TEST_F(Sequences, WaitUntilChecksEachFrameAndPassesAtOnceWhenAlreadyTrue) {
    long long start = seq->frame();
    seq->startSequence(seq->untilGate());
    frames(10);
    EXPECT_TRUE(seq->marks.empty());
    // Set between frames, after ten checks have failed, so the eleventh frame is the first that
    // can see it.
    seq->gate = true;
    EXPECT_TRUE(seq->marks.empty()) << "resumed by the frame loop, not by the flag";
    frames(1);
    EXPECT_EQ(since(start), (std::vector<long long>{11}));

    // No frame runs after this point, so the mark still carries offset 11 and can only come from
    // within startSequence.
    seq->marks.clear();
    seq->startSequence(seq->untilGate());
    EXPECT_EQ(since(start), (std::vector<long long>{11})) << "already true: no wait";
}

// The wait uses 30 of its 60 frames, then 300 frames pass with the scaled clock standing still,
// and the last 30 finish it: 30 + 300 + 30 = 360. The frame steps started at offset 30 go on to 31
// and 32 meanwhile.
TEST_F(Sequences, TimeScaleZeroFreezesWaitsButNotFrames) {
    long long start = seq->frame();
    seq->startSequence(seq->waitFor(1.0f));
    frames(30);
    engine().time().setTimeScale(0.0f);
    seq->startSequence(seq->frameSteps(2));
    frames(300);
    EXPECT_EQ(since(start), (std::vector<long long>{31, 32})) << "only the frame steps ran";
    engine().time().setTimeScale(1.0f);
    // One frame short of the end; still only the two marks of the frame steps.
    frames(29);
    EXPECT_EQ(seq->marks.size(), 2u);
    frames(1);
    EXPECT_EQ(since(start).back(), 360);
}

TEST_F(Sequences, DeactivatingTheObjectEndsItsSequences) {
    auto token = std::make_shared<int>(0);
    seq->startSequence(seq->markThenWait(token));
    frames(10);
    obj->setActive(false);
    EXPECT_EQ(seq->runningSequences(), 0u);
    EXPECT_EQ(token.use_count(), 1) << "the coroutine frame is freed at once";
    obj->setActive(true);
    frames(120);
    EXPECT_EQ(*token, 0) << "a sequence does not come back with its object";
}

// The object's own active flag is not touched here; the sequence ends because the object is no
// longer active in the hierarchy. No frame is run before the check, so the freeing has to happen
// inside setActive.
TEST_F(Sequences, DeactivatingAParentEndsSequencesBelowIt) {
    eng::SceneObject& parent = scene().createObject("Parent");
    obj->transform().setParent(&parent.transform());
    auto token = std::make_shared<int>(0);
    seq->startSequence(seq->markThenWait(token));
    parent.setActive(false);
    EXPECT_EQ(token.use_count(), 1);
}

// Disabling differs from deactivating the object: the wait still ends after its 30 frames.
TEST_F(Sequences, DisablingTheComponentLetsItsSequencesRunOn) {
    long long start = seq->frame();
    seq->startSequence(seq->waitFor(0.5f));
    seq->setEnabled(false);
    frames(30);
    EXPECT_EQ(since(start), (std::vector<long long>{30}));
}

TEST_F(Sequences, DestroyingTheComponentEndsItsSequences) {
    auto token = std::make_shared<int>(0);
    seq->startSequence(seq->markThenWait(token));
    seq->destroy();
    // Gives the destruction a frame to take effect before the token is checked; seq is not used
    // from here on.
    frames(1);
    EXPECT_EQ(token.use_count(), 1);
    frames(120);
    EXPECT_EQ(*token, 0);
}

TEST_F(Sequences, SequenceThatHidesItsOwnObjectStopsAtItsNextWait) {
    auto token = std::make_shared<int>(0);
    seq->startSequence(seq->hideSelf(token));
    frames(5);
    EXPECT_EQ(*token, 1);
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(seq->runningSequences(), 0u);
}

TEST_F(Sequences, SequenceThatDestroysItsOwnObjectStopsWithIt) {
    auto token = std::make_shared<int>(0);
    // The Ref turns false once the object is gone, which the plain obj pointer could not show.
    eng::Ref<eng::SceneObject> ref(obj);
    seq->startSequence(seq->destroySelf(token));
    frames(5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(*token, 1);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(Sequences, SequenceThatStopsAllSequencesStopsItself) {
    auto token = std::make_shared<int>(0);
    auto other = std::make_shared<int>(0);
    seq->startSequence(seq->markThenWait(other));
    seq->startSequence(seq->stopEverything(token));
    // Twice the one-second wait of the other sequence, so its token staying at 0 proves that it
    // was stopped and not merely late.
    frames(120);
    EXPECT_EQ(*token, 1);
    EXPECT_EQ(*other, 0);
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(other.use_count(), 1);
}

// The outer sequence marks on frame 1; the inner one, started on that frame, marks on frames 2 and
// 3.
TEST_F(Sequences, SequenceStartedFromASequenceRuns) {
    long long start = seq->frame();
    seq->startSequence(seq->startsAnother());
    frames(5);
    EXPECT_EQ(since(start), (std::vector<long long>{1, 2, 3}));
}

// The exception leaves the coroutine on frame 1. It must end that sequence only, with one error
// line naming the component type and object path, while the other keeps its marks on 1, 2 and 3.
TEST_F(Sequences, ThrowingSequenceIsLoggedAndOthersGoOn) {
    long long start = seq->frame();
    seq->startSequence(seq->breaks());
    seq->startSequence(seq->frameSteps(3));
    frames(5);
    EXPECT_EQ(since(start), (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(log().errors(), (Lines{"Sequencer on /S: sequence failed: the seed drill jammed"}));
    EXPECT_EQ(seq->runningSequences(), 0u);
}

TEST_F(Sequences, CannotStartOnAnInactiveObject) {
    obj->setActive(false);
    seq->startSequence(seq->frameSteps(1));
    EXPECT_EQ(seq->runningSequences(), 0u);
    EXPECT_EQ(log().errors(), (Lines{"Sequencer: a sequence cannot start on inactive object /S"}));
}

TEST_F(Sequences, SequencesResumeAfterFramesInTheFrameOrder) {
    struct Noter : Sequencer {
        // Never finishes by itself, so it gives one line for each frame until its component or the
        // engine goes.
        eng::Sequence noteEachFrame() {
            for (;;) {
                co_await eng::nextFrame();
                engine().system<Journal>()->lines.push_back("S:resume");
            }
        }
    };
    engine().types().add<Noter>("Noter");
    obj->addComponent<Probe>();
    auto& n = obj->addComponent<Noter>();
    frames(1);
    n.startSequence(n.noteEachFrame());
    // Cleared after the setup frame and the start, so that only lines of the two measured frames
    // are compared.
    journal().lines.clear();
    frames(2);
    EXPECT_EQ(journal().lines, (Lines{"S:frame", "S:resume", "S:frame", "S:resume"}));
}

// ---- delayed calls ----------------------------------------------------------------------------

class DelayedCalls : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        load("empty");
        frames(1);
        probe_ = &addProbe("P");
        // A frame with the probe in place, so its delayed calls are not asked for in the frame
        // that first sees it.
        frames(1);
    }
    Probe& p() { return *probe_; }
    Probe* probe_ = nullptr;
};

TEST_F(DelayedCalls, FireByNameAfterTheDelayAndOnce) {
    ASSERT_TRUE(p().invoke("Ping", 0.5f));
    EXPECT_TRUE(p().isInvoking("Ping"));
    frames(29);
    EXPECT_TRUE(p().calls.empty());
    frames(1);
    EXPECT_EQ(p().calls, (Lines{"Ping()"}));
    EXPECT_FALSE(p().isInvoking("Ping"));
    frames(60);
    EXPECT_EQ(p().calls, (Lines{"Ping()"}));
}

// A delay of one frame falls due in the very next frame, which lets the journal show the order
// within it: frame hook first, then the call.
TEST_F(DelayedCalls, FireAfterTheFrameHooksOfTheirFrame) {
    p().invoke("Ping", 1.0f / 60.0f);
    journal().lines.clear();
    frames(1);
    EXPECT_EQ(journal().lines, (Lines{"P:frame", "P:Ping"}));
}

// Ping is due at frame 15 and the other two at frame 30, where the order of asking decides. No
// argument is given to invoke, so the setters are recorded with false and 0.
TEST_F(DelayedCalls, CallsDueTogetherRunInTheOrderAsked) {
    p().invoke("SetFlag", 0.5f);
    p().invoke("Ping", 0.25f);
    p().invoke("SetCount", 0.5f);
    frames(30);
    EXPECT_EQ(p().calls, (Lines{"Ping()", "SetFlag(false)", "SetCount(0)"}));
}

TEST_F(DelayedCalls, UnknownOperationIsRefusedWithAnErrorLine) {
    EXPECT_FALSE(p().invoke("StartPloughing", 1.0f));
    EXPECT_FALSE(p().isInvoking("StartPloughing"));
    EXPECT_EQ(log().errors(), (Lines{"Probe has no operation \"StartPloughing\" to call later"}));
}

// Unlike an unknown name, this one is refused with an error line that asks for a declaration; in
// both cases invoke returns false and nothing is left pending.
TEST_F(DelayedCalls, AnOperationTheTypeDidNotDeclareForLaterIsRefused) {
    EXPECT_FALSE(p().invoke("SetLevel", 0.5f));
    EXPECT_FALSE(p().isInvoking("SetLevel"));
    EXPECT_EQ(log().errors(), (Lines{"Probe calls \"SetLevel\" later without declaring it"}));
}

TEST_F(DelayedCalls, CancelOneByNameOrAll) {
    p().invoke("Ping", 0.5f);
    p().invoke("SetFlag", 0.5f);
    p().cancelInvoke("Ping");
    EXPECT_FALSE(p().isInvoking("Ping"));
    EXPECT_TRUE(p().isInvoking("SetFlag"));
    frames(60);
    EXPECT_EQ(p().calls, (Lines{"SetFlag(false)"}));

    p().calls.clear();
    p().invoke("Ping", 0.5f);
    p().invoke("SetFlag", 0.5f);
    p().cancelInvoke();
    EXPECT_FALSE(p().isInvoking({}));
    frames(60);
    EXPECT_TRUE(p().calls.empty());
}

// The cancel must affect only the earlier request, not later ones of the same name. Both would be
// due at frame 30, so a single Ping also shows that the cancelled one did not fire.
TEST_F(DelayedCalls, InvokeAgainAfterCancelStillFires) {
    p().invoke("Ping", 0.5f);
    p().cancelInvoke("Ping");
    p().invoke("Ping", 0.5f);
    frames(30);
    EXPECT_EQ(p().calls, (Lines{"Ping()"}));
}

// The 200 frozen frames add nothing to the delay, so the full 30 frames are still needed
// afterwards.
TEST_F(DelayedCalls, CountScaledTime) {
    p().invoke("Ping", 0.5f);
    engine().time().setTimeScale(0.0f);
    frames(200);
    EXPECT_TRUE(p().calls.empty());
    engine().time().setTimeScale(1.0f);
    frames(30);
    EXPECT_EQ(p().calls, (Lines{"Ping()"}));
}

TEST_F(DelayedCalls, DestroyedComponentNeverGetsItsCall) {
    p().invoke("Ping", 0.5f);
    p().object().destroy();
    frames(60);
    // Read from the journal, since the probe and its own call list are gone by now.
    EXPECT_EQ(journal().count("P:Ping"), 0u);
}

}  // namespace
}  // namespace enginetest
