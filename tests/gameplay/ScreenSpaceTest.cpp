// The free spot a label moves to: found however many widgets stand in a row, and the nearest;
// and the box an object covers in the picture, kept from frame to frame.
#include <gtest/gtest.h>

#include <functional>

#include "../app/GameHarness.h"
#include "gameplay/ScreenSpace.h"
#include "platform/render/Renderer.h"

namespace fd {
namespace {

bool inAny(glm::vec2 p, const std::vector<ScreenBox>& boxes) {
    for (const auto& b : boxes)
        if (p.x > b.lo.x && p.x < b.hi.x && p.y > b.lo.y && p.y < b.hi.y) return true;
    return false;
}

TEST(NearestFree, LeavesAStackOfTouchingWidgetsAtTheScreensEdge) {
    // Where a label 140 x 44 can stand on a 1280 x 720 screen.
    const ScreenBox screen{{70, 22}, {1210, 698}};
    // The right edge as the HUD stacks it, each box grown by a label's half size: badge,
    // NO ADS, the engine switch, R, STOP and GO, touching one another, and the left arrows.
    std::vector<ScreenBox> right{{{1060, 0}, {1280, 150}},  {{1040, 140}, {1280, 250}},
                                 {{1030, 240}, {1280, 450}}, {{900, 440}, {1280, 560}},
                                 {{860, 540}, {1280, 720}},  {{0, 500}, {480, 720}}};
    for (glm::vec2 want : {glm::vec2{1270, 360}, glm::vec2{1270, 700}, glm::vec2{1200, 10},
                           glm::vec2{1279, 500}}) {
        SCOPED_TRACE(testing::Message() << want.x << "," << want.y);
        glm::vec2 p = nearestFree(want, screen, right);
        EXPECT_FALSE(inAny(p, right)) << "at " << p.x << "," << p.y;
    }
    // The nearest: straight out of the engine switch's box, not round the stack.
    glm::vec2 p = nearestFree({1270, 360}, screen, right);
    EXPECT_FLOAT_EQ(p.x, 1030);
    EXPECT_FLOAT_EQ(p.y, 360);
    // Free already: it stays.
    p = nearestFree({640, 360}, screen, right);
    EXPECT_EQ(p, glm::vec2(640, 360));
}

// Kept corners must give the box worked out afresh after whatever changed since the last
// frame; each step below changes that box.
TEST(PictureBoxes, AreTheBoxWorkedOutAfreshAfterEveryChange) {
    test::Game g("boxes");
    g.start();
    eng::Scene& scene = g.engine->persistentScene();
    eng::SceneObject& root = scene.createObject("Root");
    eng::SceneObject& part = scene.createObject("Part", &root.transform());
    auto& r = part.addComponent<eng::Renderer>();
    r.shapes.resize(2);
    r.shapes[1].primitive = eng::Primitive::Cylinder;
    r.shapes[1].position = {0, 1, 0};
    // A pinhole at (0, 2, 10) looking down -z.
    const Projection project = [](const glm::vec3& p) -> std::optional<glm::vec2> {
        glm::vec3 v = p - glm::vec3(0, 2, 10);
        if (v.z > -0.1f) return std::nullopt;
        return glm::vec2(640 + 500 * v.x / -v.z, 360 - 500 * v.y / -v.z);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"as made", [] {}},
        {"parent moved", [&] { root.transform().localPosition.x += 2; }},
        {"part turned",
         [&] { part.transform().localRotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0)); }},
        {"shape moved", [&] { r.shapes[1].position.y = 2; }},
        {"shape turned", [&] { r.shapes[1].rotation.z = 40; }},
        {"shape grown", [&] { r.shapes[1].scale.y = 3; }},
        {"shape of another kind", [&] { r.shapes[1].primitive = eng::Primitive::Box; }},
        {"shape added",
         [&] {
             r.shapes.emplace_back();
             r.shapes.back().position = {3, 0, 0};
         }},
        {"shape taken away", [&] { r.shapes.pop_back(); }},
        {"renderer off", [&] { r.setEnabled(false); }},
        {"renderer on", [&] { r.setEnabled(true); }},
    };
    PictureBoxes boxes;
    std::optional<ScreenBox> before;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        const auto fresh = pictureBox(root, project);
        const auto kept = boxes.box(root, project);
        ASSERT_EQ(kept.has_value(), fresh.has_value());
        if (fresh) {
            EXPECT_EQ(kept->lo, fresh->lo);
            EXPECT_EQ(kept->hi, fresh->hi);
        }
        EXPECT_TRUE(!before || !fresh || before->lo != fresh->lo || before->hi != fresh->hi)
            << "the step changed nothing";
        before = fresh;
    }
}

}  // namespace
}  // namespace fd
