// The per-frame passes keep their lists of components between frames: these check that the
// lists follow the scene as it changes (re-parenting, moving to the persistent root, adding,
// destroying, a scene taking over) and that finding a component by type answers as a
// dynamic_cast would.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;

class SceneWalk : public EngineTest {
  protected:
    Lines frameOrder() {
        journal().lines.clear();
        frames(1);
        Lines out;
        for (const auto& l : journal().lines)
            if (l.ends_with(":frame")) out.push_back(l.substr(0, l.size() - 6));
        return out;
    }
};

TEST_F(SceneWalk, FramesFollowTheHierarchyAsItChanges) {
    load("empty");
    addProbe("A");
    Probe& b = addProbe("B");
    Probe& c = addProbe("C");
    EXPECT_EQ(frameOrder(), (Lines{"A", "B", "C"}));
    c.transform().setParent(&object("/A").transform());
    EXPECT_EQ(frameOrder(), (Lines{"A", "C", "B"}));
    b.object().markPersistent();  // the persistent scene goes first
    EXPECT_EQ(frameOrder(), (Lines{"B", "A", "C"}));
    addProbe("D", &object("/A").transform());
    EXPECT_EQ(frameOrder(), (Lines{"B", "A", "C", "D"}));
    object("/A/C").destroy();
    EXPECT_EQ(frameOrder(), (Lines{"B", "A", "C", "D"}));  // gone at the end of the frame
    EXPECT_EQ(frameOrder(), (Lines{"B", "A", "D"}));
    load("empty");
    EXPECT_EQ(frameOrder(), (Lines{"B"}));
}

TEST_F(SceneWalk, AFrameThatReplacesTheSceneStopsTheOldScenesFrames) {
    load("empty");
    Probe& a = addProbe("A");
    addProbe("B");
    a.frameAction = [this](Probe&) {
        std::string why;
        ASSERT_TRUE(engine().scenes().loadNow("lifecycle", &why)) << why;
    };
    EXPECT_EQ(frameOrder(), (Lines{"A"}));
}

TEST_F(SceneWalk, ComponentAddedOrDestroyedJoinsOrLeavesThePasses) {
    load("empty");
    auto& holder = scene().createObject("Cam");
    frames(1);
    const size_t before = backend().lastRender().cameras.size();
    auto& cam = holder.addComponent<eng::Camera>();
    frames(1);
    EXPECT_EQ(backend().lastRender().cameras.size(), before + 1);
    EXPECT_EQ(engine().system<eng::RenderSystem>()->mainCamera(), &cam);
    cam.destroy();
    frames(1);
    EXPECT_EQ(backend().lastRender().cameras.size(), before);
    EXPECT_EQ(engine().system<eng::RenderSystem>()->mainCamera(), nullptr);
}

// Types that the probe is and is not, and one its factory makes as a subclass.
struct Greeter {
    virtual ~Greeter() = default;
    virtual std::string greet() const = 0;
};
struct Chatty : Probe, Greeter {
    std::string greet() const override { return "hello"; }
};
struct Loud : Chatty {
    std::string greet() const override { return "HELLO"; }
};

TEST_F(SceneWalk, FindingByTypeAnswersAsADynamicCastWould) {
    engine().types().add<Chatty>("Chatty");
    engine().types().add<Chatty>("LoudChatty", [] { return std::make_unique<Loud>(); });
    load("empty");
    auto& o = scene().createObject("O");
    auto& chatty = o.addComponent(*engine().types().find("Chatty"));
    auto& loud = scene().createObject("L").addComponent(*engine().types().find("LoudChatty"));
    EXPECT_TRUE(chatty.exactType());
    EXPECT_FALSE(loud.exactType());
    for (int round = 0; round < 2; ++round) {  // the second round reads the learnt answers
        EXPECT_EQ(o.getComponent<Probe>(), &chatty);
        EXPECT_EQ(o.getComponent<Chatty>(), &chatty);
        EXPECT_EQ(o.getComponent<Loud>(), nullptr);
        EXPECT_EQ(o.getComponent<eng::Camera>(), nullptr);
        ASSERT_NE(o.getComponent<Greeter>(), nullptr);
        EXPECT_EQ(o.getComponent<Greeter>()->greet(), "hello");
        EXPECT_EQ(loud.object().getComponent<Loud>(), &loud);
        ASSERT_NE(loud.object().getComponent<Greeter>(), nullptr);
        EXPECT_EQ(loud.object().getComponent<Greeter>()->greet(), "HELLO");
    }
    // Each object once in the per-type list, in hierarchy order.
    std::vector<Chatty*> all;
    for (Chatty* c : engine().componentsOf<Chatty>()) all.push_back(c);
    EXPECT_EQ(all, (std::vector<Chatty*>{static_cast<Chatty*>(&chatty),
                                         static_cast<Chatty*>(&loud)}));
}

}  // namespace
}  // namespace enginetest
