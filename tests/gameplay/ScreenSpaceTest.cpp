// The free spot a label moves to: found however many widgets stand in a row, and the nearest.
#include <gtest/gtest.h>

#include "gameplay/ScreenSpace.h"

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

}  // namespace
}  // namespace fd
