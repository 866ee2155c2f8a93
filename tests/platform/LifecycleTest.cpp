// The hook order stated in Component.h, checked through a probe that journals its calls.
#include <gtest/gtest.h>

#include <utility>

#include "EngineHarness.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, AddedComponentRunsCreateEnableFirstFrameThenFrames) {
    load("empty");
    addProbe("P");
    // Created and enabled at once; the first frame waits for the frame loop.
    EXPECT_EQ(journal().of("P"), (Lines{"create", "enable"}));
    // The first-frame hook and the first ordinary frame share one frame, so three frames give one
    // "first" and three "frame" entries.
    frames(3);
    EXPECT_EQ(journal().of("P"), (Lines{"create", "enable", "first", "frame", "frame", "frame"}));
}

TEST_F(Lifecycle, WholeSceneIsCreatedBeforeAnyFirstFrame) {
    load("lifecycle");
    frames(1);
    // Comparing the latest create or enable with the earliest first frame covers every object at
    // once, whatever order the objects come in.
    long lastCreate = -1, firstFirst = -1;
    for (long i = 0; i < static_cast<long>(journal().lines.size()); ++i) {
        const std::string& l = journal().lines[i];
        if (l.ends_with(":create") || l.ends_with(":enable")) lastCreate = i;
        if (l.ends_with(":first") && firstFirst < 0) firstFirst = i;
    }
    ASSERT_GE(firstFirst, 0);
    EXPECT_LT(lastCreate, firstFirst);
    for (const char* o : {"A", "B", "C"})
        EXPECT_EQ(journal().of(o), (Lines{"create", "enable", "first", "frame"})) << o;
}

TEST_F(Lifecycle, SceneLoadedDuringTheFrameLoopIsCreatedBeforeFirstFrames) {
    load("empty");
    // Unlike load(), this only asks for the scene, and the frame below both brings it up and
    // starts it. C is the deepest of the three nested objects, so its enable is compared with the
    // first start, that of A.
    ASSERT_TRUE(engine().scenes().loadScene("lifecycle"));
    frames(1);
    EXPECT_LT(journal().indexOf("C:enable"), journal().indexOf("A:first"));
    EXPECT_EQ(journal().of("A"), (Lines{"create", "enable", "first", "frame"}));
}

TEST_F(Lifecycle, InactiveObjectAndDisabledComponentFromSceneData) {
    load("lifecycle");
    frames(2);
    // Never active: not even created.
    EXPECT_TRUE(journal().of("Hidden").empty());
    // Active but disabled: created, never enabled or started.
    EXPECT_EQ(journal().of("Off"), (Lines{"create"}));

    // The component was created with the scene, so enabling it adds only the hooks it has not had
    // yet, with no second create.
    probe("/Off").setEnabled(true);
    frames(1);
    EXPECT_EQ(journal().of("Off"), (Lines{"create", "enable", "first", "frame"}));

    // Activation creates and enables at once, without a frame. The first-frame hook is still to
    // come, so it is missing from the list below.
    object("/Hidden").setActive(true);
    EXPECT_EQ(journal().of("Hidden"), (Lines{"create", "enable"}));
}

TEST_F(Lifecycle, DeactivatingTheParentDisablesChildrenAndCreateRunsOnce) {
    load("lifecycle");
    frames(1);
    journal().lines.clear();

    object("/A").setActive(false);
    // The whole journal is compared, not one object's part, so this also fixes the order between
    // objects: parent first, then down the tree.
    EXPECT_EQ(journal().lines, (Lines{"A:disable", "B:disable", "C:disable"}));
    // Hiding a parent leaves the child's own flag set and changes only its effective state. That
    // flag is what lets C come back with A below.
    EXPECT_TRUE(object("/A/B/C").activeSelf());
    EXPECT_FALSE(object("/A/B/C").activeInHierarchy());
    frames(2);
    EXPECT_EQ(journal().of("C"), (Lines{"disable"})) << "no frames while inactive";

    journal().lines.clear();
    object("/A").setActive(true);
    EXPECT_EQ(journal().lines, (Lines{"A:enable", "B:enable", "C:enable"}));
    frames(1);
    // Started already: no second first frame, no second create.
    EXPECT_EQ(journal().of("C"), (Lines{"enable", "frame"}));
}

TEST_F(Lifecycle, ChildKeptInactiveStaysQuietWhenItsParentComesBack) {
    load("lifecycle");
    frames(1);
    // B is switched off by its own flag before A is. When A returns, B stays off, and C stays
    // quiet too because its parent is still inactive.
    object("/A/B").setActive(false);
    object("/A").setActive(false);
    journal().lines.clear();
    object("/A").setActive(true);
    EXPECT_EQ(journal().lines, (Lines{"A:enable"}));
}

TEST_F(Lifecycle, ComponentAddedToInactiveObjectIsCreatedOnActivation) {
    load("empty");
    eng::SceneObject& o = scene().createObject("Late");
    // Must come before addComponent, which would otherwise run create and enable at once on an
    // active object.
    o.setActive(false);
    o.addComponent<Probe>();
    frames(2);
    EXPECT_TRUE(journal().of("Late").empty());

    o.setActive(true);
    EXPECT_EQ(journal().of("Late"), (Lines{"create", "enable"}));
    frames(1);
    EXPECT_EQ(journal().of("Late"), (Lines{"create", "enable", "first", "frame"}));
}

TEST_F(Lifecycle, ComponentUnderInactiveParentIsCreatedWhenTheParentIsActivated) {
    load("empty");
    eng::SceneObject& parent = scene().createObject("Parent");
    parent.setActive(false);
    // Kid itself is active and only its parent holds it back, so no create may run until the
    // parent is activated.
    scene().createObject("Kid", &parent.transform()).addComponent<Probe>();
    EXPECT_TRUE(journal().of("Kid").empty());
    parent.setActive(true);
    EXPECT_EQ(journal().of("Kid"), (Lines{"create", "enable"}));
}

TEST_F(Lifecycle, DisablingAComponentStopsItsFramesUntilEnabledAgain) {
    load("empty");
    Probe& p = addProbe("P");
    frames(2);
    p.setEnabled(false);
    EXPECT_FALSE(p.isActiveAndEnabled());
    frames(5);
    EXPECT_EQ(p.frames, 2);
    p.setEnabled(true);
    frames(1);
    EXPECT_EQ(p.frames, 3);
    EXPECT_EQ(journal().of("P"),
              (Lines{"create", "enable", "first", "frame", "frame", "disable", "enable", "frame"}));
}

TEST_F(Lifecycle, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    load("empty");
    Probe& p = addProbe("P");
    // Disabled before any frame ran, the probe misses its start without losing it: "first" comes
    // in the first frame after it is enabled again.
    p.setEnabled(false);
    frames(3);
    EXPECT_EQ(journal().of("P"), (Lines{"create", "enable", "disable"}));
    p.setEnabled(true);
    frames(1);
    EXPECT_EQ(journal().of("P"),
              (Lines{"create", "enable", "disable", "enable", "first", "frame"}));
}

TEST_F(Lifecycle, OnEnableThatHidesItsOwnObjectStopsTheActivation) {
    load("empty");
    eng::SceneObject& o = scene().createObject("O");
    o.setActive(false);
    Probe& first = o.addComponent<Probe>();
    o.addComponent<Probe>();
    // Lets the hook hide the object only the first time. Otherwise the second activation would be
    // cut short as well and the second probe would never be created.
    bool once = true;
    first.hookAction = [&](Probe& p, const std::string& hook) {
        if (hook == "enable" && std::exchange(once, false)) p.object().setActive(false);
    };
    o.setActive(true);
    EXPECT_FALSE(o.activeInHierarchy());
    // The second probe was never reached: not even created.
    EXPECT_EQ(journal().of("O"), (Lines{"create", "enable", "disable"}));
    frames(1);
    // The second activation only enables the first probe, while the second one gets its create and
    // enable. Neither has had a frame yet, so the next frame gives both their "first" before
    // either gets "frame".
    o.setActive(true);
    frames(1);
    EXPECT_EQ(journal().of("O"), (Lines{"create", "enable", "disable", "enable", "create", "enable",
                                        "first", "first", "frame", "frame"}));
}

TEST_F(Lifecycle, ObjectsMadeWhileTheSceneUnloadsGoWithIt) {
    load("lifecycle");
    frames(1);
    // Makes new objects in the dying scene from both teardown stages. Their probes would journal
    // under "Late disable" and "Late destroy", so an empty list means that not even create ran.
    probe("/A/B").hookAction = [](Probe& p, const std::string& hook) {
        if (hook == "disable" || hook == "destroy")
            p.object().scene().createObject("Late " + hook).addComponent<Probe>();
    };
    load("other");
    frames(1);
    EXPECT_TRUE(journal().of("Late disable").empty());
    EXPECT_TRUE(journal().of("Late destroy").empty());
    EXPECT_EQ(scene().name(), "other");
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    load("empty");
    Probe& killer = addProbe("Killer");
    Probe& victim = addProbe("Victim");
    // The three probes get their frames in the order they were added, so the witness looks after
    // the kill in the same frame.
    Probe& witness = addProbe("Witness");
    frames(1);
    // A Ref turns empty once its object is gone, so it can be tested after the destroy, when the
    // plain reference may no longer be used.
    eng::Ref<eng::SceneObject> victimRef(&victim.object());
    bool seenAliveAfterDestroy = false;
    killer.frameAction = [&](Probe&) {
        if (victimRef) victimRef->destroy();
    };
    witness.frameAction = [&](Probe&) { seenAliveAfterDestroy = static_cast<bool>(victimRef); };
    journal().lines.clear();
    frames(1);
    EXPECT_TRUE(seenAliveAfterDestroy) << "the victim lives until the end of the frame";
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(victimRef.get(), nullptr);
    // Later in the frame than the kill, the victim still had its frame.
    EXPECT_EQ(journal().of("Victim"), (Lines{"frame", "disable", "destroy"}));
    EXPECT_EQ(scene().find("/Victim"), nullptr);
}

TEST_F(Lifecycle, DestroyRequestedBetweenFramesHappensAtTheEndOfTheNextFrame) {
    load("empty");
    Probe& p = addProbe("P");
    eng::Ref<Probe> ref(&p);
    frames(1);
    // No frame is running, so the request is only recorded. The object stays usable until the next
    // frame ends.
    p.object().destroy();
    EXPECT_TRUE(ref);
    EXPECT_TRUE(p.object().destroyRequested());
    frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAParentDisablesThenDestroysTheSubtree) {
    load("lifecycle");
    frames(1);
    eng::Ref<eng::SceneObject> c(&object("/A/B/C"));
    eng::Ref<Probe> cp(&probe("/A/B/C"));
    // A, B and C are the three objects expected to go, hence the count less 3 below.
    size_t before = scene().objectCount();
    journal().lines.clear();
    object("/A").destroy();
    frames(1);
    EXPECT_FALSE(c);
    EXPECT_FALSE(cp);
    EXPECT_EQ(scene().objectCount(), before - 3);
    for (const char* o : {"A", "B", "C"})
        EXPECT_EQ(journal().of(o), (Lines{"frame", "disable", "destroy"})) << o;
    // The deepest disable comes before the root's destroy, so every hook in the subtree can still
    // reach its parents while being disabled.
    EXPECT_LT(journal().indexOf("C:disable"), journal().indexOf("A:destroy"));
}

TEST_F(Lifecycle, ChildAndParentDestroyedInOneFrameAreDestroyedOnce) {
    load("lifecycle");
    frames(1);
    // Child, root and middle are asked for separately and out of tree order, so C is covered by
    // its own request and by two ancestors. It must still go only once.
    object("/A/B/C").destroy();
    object("/A").destroy();
    object("/A/B").destroy();
    frames(1);
    for (const char* o : {"A", "B", "C"}) {
        EXPECT_EQ(journal().count(std::string(o) + ":destroy"), 1u) << o;
        EXPECT_EQ(journal().count(std::string(o) + ":disable"), 1u) << o;
    }
}

TEST_F(Lifecycle, DestroyingOnlyTheComponentKeepsTheObject) {
    load("empty");
    Probe& p = addProbe("P");
    eng::Ref<Probe> ref(&p);
    eng::Ref<eng::SceneObject> obj(&p.object());
    frames(1);
    // Destroying a component is deferred like destroying an object: the probe still gets its frame
    // before disable and destroy.
    p.destroy();
    frames(1);
    EXPECT_FALSE(ref);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->getComponent<Probe>(), nullptr);
    EXPECT_TRUE(obj->components().empty());
    EXPECT_EQ(journal().of("P"),
              (Lines{"create", "enable", "first", "frame", "frame", "disable", "destroy"}));
}

TEST_F(Lifecycle, InactiveComponentThatNeverEnabledGetsOnlyDestroy) {
    load("lifecycle");
    frames(1);
    // Off was created but never enabled, so it gets destroy without a disable. Hidden was never
    // created and gets no hooks at all.
    object("/Off").destroy();
    object("/Hidden").destroy();
    frames(1);
    EXPECT_EQ(journal().of("Off"), (Lines{"create", "destroy"}));
    EXPECT_TRUE(journal().of("Hidden").empty()) << "never created, so never destroyed";
}

TEST_F(Lifecycle, ObjectsCreatedDuringFramesStartInTheNextFrame) {
    load("empty");
    Probe& spawner = addProbe("Spawner");
    int spawned = 0;
    // One object is spawned per frame. After two frames there are two, but only the first has
    // started, so "first" and "frame" are each counted once.
    spawner.frameAction = [&](Probe& self) {
        if (spawned < 20) {
            ++spawned;
            self.object().scene().createObject("Spawn").addComponent<Probe>();
        }
    };
    frames(1);
    EXPECT_EQ(journal().count("Spawn:create"), 1u);
    EXPECT_EQ(journal().count("Spawn:frame"), 0u) << "no frame before the first frame";
    frames(1);
    EXPECT_EQ(journal().count("Spawn:first"), 1u);
    EXPECT_EQ(journal().count("Spawn:frame"), 1u);
}

TEST_F(Lifecycle, UnloadDisablesEverythingThenDestroysEverything) {
    load("lifecycle");
    frames(1);
    journal().lines.clear();
    load("other");
    // Starts one past the last entry so that std::min settles on the earliest destroy, while the
    // last disable is simply overwritten as the loop goes on.
    long lastDisable = -1, firstDestroy = static_cast<long>(journal().lines.size());
    for (long i = 0; i < static_cast<long>(journal().lines.size()); ++i) {
        const std::string& l = journal().lines[i];
        if (l.ends_with(":disable")) lastDisable = i;
        if (l.ends_with(":destroy")) firstDestroy = std::min(firstDestroy, i);
    }
    EXPECT_LT(lastDisable, firstDestroy);
    // No "frame" entry appears, because load() swaps the scenes at once, outside the frame loop.
    for (const char* o : {"A", "B", "C"})
        EXPECT_EQ(journal().of(o), (Lines{"disable", "destroy"})) << o;
    EXPECT_EQ(journal().of("Off"), (Lines{"destroy"}));
    EXPECT_TRUE(journal().of("Hidden").empty());
    // The new scene comes up after the old one is gone.
    EXPECT_GT(journal().indexOf("Other:create"), journal().indexOf("A:destroy"));
}

TEST_F(Lifecycle, PersistentObjectsSurviveLoadsWithTheirWholeRoot) {
    load("lifecycle");
    frames(1);
    // Taken before the move, these references show later that the same objects survived, not
    // copies made on the way.
    eng::Ref<eng::SceneObject> a(&object("/A"));
    eng::Ref<Probe> cp(&probe("/A/B/C"));
    object("/A/B").markPersistent();  // moves A, the root, with all below it
    EXPECT_TRUE(a->persistent());
    EXPECT_TRUE(object("/A/B/C").persistent());
    EXPECT_EQ(scene().find("/A"), nullptr);
    // The path stays the same in the persistent scene, and it leads to the very object that was
    // there before.
    EXPECT_EQ(engine().persistentScene().find("/A/B/C"), &cp->object());

    journal().lines.clear();
    load("other");
    frames(1);
    load("empty");
    frames(1);
    ASSERT_TRUE(a);
    ASSERT_TRUE(cp);
    EXPECT_EQ(journal().count("C:disable"), 0u);
    EXPECT_EQ(journal().count("C:destroy"), 0u);
    EXPECT_EQ(journal().count("C:create"), 0u);
    // One frame ran after each of the two loads, which makes two.
    EXPECT_EQ(journal().count("C:frame"), 2u) << "keeps running in every scene";
    // The scene's own objects did come and go.
    EXPECT_EQ(journal().count("Other:destroy"), 1u);
}

TEST_F(Lifecycle, ChildMadeUnderAPersistentObjectSurvivesLoads) {
    load("lifecycle");
    object("/A").markPersistent();
    // Created by the running scene, but placed under a persistent parent.
    Probe& kid = scene().createObject("Kid", &object("/A/B").transform()).addComponent<Probe>();
    eng::Ref<Probe> ref(&kid);
    // The parent decides: the new object belongs with the persistent tree although the running
    // scene was asked to create it.
    EXPECT_TRUE(kid.object().persistent());
    load("other");
    ASSERT_TRUE(ref);
    EXPECT_EQ(journal().count("Kid:destroy"), 0u);
    EXPECT_EQ(engine().persistentScene().find("/A/B/Kid"), &kid.object());
}

TEST_F(Lifecycle, PersistentObjectMovedUnderASceneObjectGoesWithTheScene) {
    load("lifecycle");
    object("/A").markPersistent();
    eng::SceneObject& holder = scene().createObject("Holder");
    // Moving C under a scene object takes it out of the persistent tree, so the next load destroys
    // C but leaves B, its former parent.
    object("/A/B/C").transform().setParent(&holder.transform());
    EXPECT_FALSE(object("/Holder/C").persistent());
    load("other");
    EXPECT_EQ(journal().count("C:destroy"), 1u);
    EXPECT_EQ(journal().count("B:destroy"), 0u);
}

TEST_F(Lifecycle, MarkingTwiceOrMarkingARootKeepsOneCopy) {
    load("lifecycle");
    object("/A").markPersistent();
    // C already moved along with its root A, so marking it again must not add a second root or
    // detach it from B.
    object("/A/B/C").markPersistent();
    EXPECT_EQ(engine().persistentScene().roots().size(), 1u);
    // A, B and C moved together. The two objects left in the scene are Off and Hidden.
    EXPECT_EQ(engine().persistentScene().objectCount(), 3u);
    EXPECT_EQ(scene().objectCount(), 2u);
}

}  // namespace
}  // namespace enginetest
