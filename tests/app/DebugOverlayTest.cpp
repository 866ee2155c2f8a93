// F1 in the running game: the overlay's text and the trigger boxes come and go together.
#include "app/DebugOverlay.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "../platform/ScratchDir.h"
#include "app/Game.h"
#include "platform/NullBackend.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSystem.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

// SetUp and TearDown wrap each test in its own headless game, which a test drives one frame at a
// time and judges by the last render list the backend was given.
class Overlay : public ::testing::Test {
  protected:
    void SetUp() override {
        Options o;
        o.headless = true;
        o.dataDir = (dir_ / "data").string();
        auto backend = std::make_unique<eng::NullBackend>();
        // The raw pointer is taken before the move because the engine owns the backend from then
        // on; it must not be used after TearDown resets the engine.
        backend_ = backend.get();
        engine_ = makeGameEngine(o, std::move(backend));
        std::string why;
        ASSERT_TRUE(startGame(*engine_, o, &why)) << why;
    }
    void TearDown() override { engine_.reset(); }
    void pressF1() {
        backend_->pendingInput().toggleOverlay = true;
        engine_->runFrame();
    }
    const eng::RenderList& shown() const { return backend_->lastRender(); }

    // Declared before dir_, which is initialised from it: members are built in declaration order,
    // so swapping the two would read an unbuilt ScratchDir.
    enginetest::ScratchDir scratch_{"overlay"};
    fs::path dir_ = scratch_.path();
    eng::NullBackend* backend_ = nullptr;
    std::unique_ptr<eng::Engine> engine_;
};

TEST_F(Overlay, F1ShowsFrameTimeSceneObjectsAndTriggersThenHidesThem) {
    eng::SceneObject& gate = engine_->activeScene()->createObject("Gate");
    gate.transform().localPosition = {3, 0, 5};
    auto& box = gate.addComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 1, 4};
    // A frame before any key press shows that a trigger alone draws nothing: the overlay starts
    // hidden.
    engine_->runFrame();
    EXPECT_TRUE(shown().overlayLines.empty());
    EXPECT_TRUE(shown().gizmos.empty());

    pressF1();
    const auto& lines = shown().overlayLines;
    // Fatal, since the lines below index into the list.
    ASSERT_EQ(lines.size(), 4u);
    // One 60 Hz step: 1000 / 60 = 16.67, printed as 16.7.
    EXPECT_EQ(lines[0], "frame 16.7 ms (60 fps)");
    EXPECT_EQ(lines[1], "scene Launch");
    EXPECT_EQ(lines[2],
              fmt::format("objects {} (+{} persistent)", engine_->activeScene()->objectCount(),
                          engine_->persistentScene().objectCount()));
    ASSERT_EQ(shown().gizmos.size(), 1u);
    const glm::vec3 centre(shown().gizmos[0].world[3]);
    // Column 3 of the world matrix is its translation, so the box must sit at the gate's position
    // once that is converted to display space.
    EXPECT_LT(glm::length(centre - eng::RenderSystem::toDisplay({3, 0, 5})), 1e-3f);

    engine_->runFrame();  // a press, not a hold: it stays up
    EXPECT_EQ(shown().overlayLines.size(), 4u);

    pressF1();
    EXPECT_TRUE(shown().overlayLines.empty());
    EXPECT_TRUE(shown().gizmos.empty());
}

}  // namespace
}  // namespace fd
