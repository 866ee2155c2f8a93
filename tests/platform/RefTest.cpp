// Checked handles and what happens when game code trips over a stale one.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "platform/ui/Button.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;

class Refs : public EngineTest {};

TEST_F(Refs, EmptyRefTestsFalseAndThrowsOnUse) {
    eng::Ref<eng::SceneObject> none;
    // A ref built from a null pointer has to behave like a default one: it tests false and throws
    // on use.
    eng::Ref<eng::SceneObject> null(nullptr);
    EXPECT_FALSE(none);
    EXPECT_FALSE(null.exists());
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_THROW((void)none->name, eng::DeadRefError);
    EXPECT_THROW((void)*null, eng::DeadRefError);
}

TEST_F(Refs, StaleObjectAndComponentRefsTestFalse) {
    load("empty");
    Probe& p = addProbe("P");
    eng::Ref<eng::SceneObject> obj(&p.object());
    eng::Ref<Probe> comp(&p);
    // Converting to a base-class ref and copying must both keep the tie to the component's life,
    // so all four refs are expected to die together below.
    eng::Ref<eng::Component> base = comp;
    eng::Ref<Probe> copy = comp;
    ASSERT_TRUE(obj && comp && base && copy);
    EXPECT_EQ(base.get(), &p);

    obj->destroy();
    // The refs are checked after a frame has run, which gives the requested destruction time to be
    // carried out.
    frames(1);
    for (bool alive : {static_cast<bool>(obj), static_cast<bool>(comp), static_cast<bool>(base),
                       static_cast<bool>(copy)})
        EXPECT_FALSE(alive);
    EXPECT_EQ(obj.get(), nullptr);
    EXPECT_EQ(comp.get(), nullptr);
    EXPECT_THROW((void)obj->name, eng::DeadRefError);
    // get() turns a dead ref into a null pointer, while -> and * throw. Code that may meet a dead
    // target can test the ref or call get() instead of catching.
    EXPECT_THROW((void)comp->count, eng::DeadRefError);
    EXPECT_THROW((void)*base, eng::DeadRefError);
    EXPECT_TRUE(comp == eng::Ref<Probe>()) << "a dead ref equals an empty one";
}

TEST_F(Refs, NewObjectAtAFreedAddressDoesNotReviveAnOldRef) {
    load("empty");
    eng::SceneObject* first = &scene().createObject("First");
    eng::Ref<eng::SceneObject> old(first);
    first->destroy();
    frames(1);
    ASSERT_FALSE(old);
    // The allocator often hands the same block back; when it does, the old ref must stay dead.
    for (int i = 0; i < 64; ++i) {
        eng::SceneObject& o = scene().createObject("Again");
        // first dangles by now, so it is compared as an address and not dereferenced. If none of
        // the 64 new objects lands on that address, the checks below still hold but reuse was not
        // exercised.
        if (&o == first) break;
    }
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
}

TEST_F(Refs, RefFollowsAnObjectIntoThePersistentRoot) {
    load("lifecycle");
    eng::Ref<Probe> c(&probe("/A/B/C"));
    // Marking the root /A takes its whole branch along, so C outlives the load of the next scene
    // with its path unchanged.
    object("/A").markPersistent();
    load("other");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->object().path(), "/A/B/C");
}

TEST_F(Refs, DowncastOfAComponentRef) {
    load("empty");
    Probe& p = addProbe("P");
    eng::Ref<eng::Component> base(&p);
    EXPECT_EQ(base.as<Probe>().get(), &p);
    // A component of another type gives an empty ref, not an exception.
    EXPECT_FALSE(base.as<eng::Button>());
}

TEST_F(Refs, DeadRefInAHookIsLoggedAndTheFrameGoesOn) {
    load("empty");
    Probe& gone = addProbe("Gone");
    eng::Ref<Probe> stale(&gone);
    gone.object().destroy();
    frames(1);

    Probe& bad = addProbe("Bad");
    Probe& after = addProbe("After");
    // Writing through the dead ref throws inside onFrame, which stands for game code that forgot
    // to test its ref. The lambda captures stale by reference, so stale must outlive the frames
    // run below.
    bad.frameAction = [&](Probe&) { stale->count = 1; };
    frames(3);
    EXPECT_EQ(after.frames, 3) << "components after the failing one still run";
    EXPECT_EQ(bad.frames, 3) << "the failing hook is called again next frame";
    // Round brackets make three copies of the line, one for each of the three frames in which the
    // hook fails.
    const Lines want(3, "Probe.onFrame on /Bad: reference to a missing or destroyed object");
    EXPECT_EQ(log().errors(), want);
}

// A throw in any hook is logged once with the hook's name, and the life goes on as usual.
struct HookCase {
    const char* journalled;  // as the probe writes it
    const char* hook;        // as the engine names it
};

// Each case makes one hook throw and expects the same sequence of hooks as for a healthy probe.
class ThrowingHook : public EngineTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(ThrowingHook, IsLoggedAndTheRestOfTheLifeRuns) {
    const HookCase c = GetParam();
    load("empty");
    eng::SceneObject& o = scene().createObject("X");
    // The object is inactive while the probe is added, so that throwIn is set before any hook
    // runs. Otherwise onCreate would be over before it could be told to fail.
    o.setActive(false);
    Probe& p = o.addComponent<Probe>();
    p.throwIn = c.journalled;
    o.setActive(true);
    frames(1);
    o.setActive(false);
    o.setActive(true);
    // The object still gets the frame that follows: the journal below shows a second "frame"
    // before the last "disable" and "destroy".
    o.destroy();
    frames(1);

    // "first" appears once although the object is enabled twice, so switching it off and on does
    // not start its life again.
    EXPECT_EQ(journal().of("X"), (Lines{"create", "enable", "first", "frame", "disable", "enable",
                                        "frame", "disable", "destroy"}));
    const std::string line =
        fmt::format("Probe.{} on /X: {} failed on purpose", c.hook, c.journalled);
    // One error line is expected for each journalled call of the failing hook. For "enable" the
    // journal holds two entries, so two equal lines are wanted; for "create" it holds one.
    EXPECT_EQ(log().errors(), Lines(journal().count(std::string("X:") + c.journalled), line));
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, ThrowingHook,
    ::testing::Values(HookCase{"create", "onCreate"}, HookCase{"enable", "onEnable"},
                      HookCase{"first", "onFirstFrame"}, HookCase{"frame", "onFrame"},
                      HookCase{"disable", "onDisable"}, HookCase{"destroy", "onDestroy"}));

}  // namespace
}  // namespace enginetest
