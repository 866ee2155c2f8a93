/*
 * Runs a text label with a PopOnChange component through whole frames and checks that a change of
 * text enlarges the font for a moment and then gives the original size back. SetUp lets two frames
 * pass first, so that the starting text is taken in before a test changes it.
 */
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "platform/ui/Image.h"
#include "platform/ui/PopOnChange.h"

namespace enginetest {
namespace {

class Pop : public EngineTest {
  protected:
    eng::Text* text = nullptr;
    eng::PopOnChange* pop = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        load("empty");
        auto& o = scene().createObject("Counter");
        text = &o.addComponent<eng::Text>();
        text->text = "0%";
        text->fontSize = 30;
        pop = &o.addComponent<eng::PopOnChange>();
        frames(2);
    }
};

TEST_F(Pop, ATickJumpsTheLabelAndItSettlesBackToItsOwnSize) {
    EXPECT_FLOAT_EQ(text->fontSize, 30);  // the first text is no tick
    text->text = "3%";
    frames(1);
    EXPECT_GT(text->fontSize, 33);
    const float early = text->fontSize;
    frames(5);
    EXPECT_LT(text->fontSize, early);
    frames(30);  // 0.25 s have long passed
    EXPECT_FLOAT_EQ(text->fontSize, 30);
    EXPECT_FALSE(pop->popping());
}

TEST_F(Pop, HidingTheLabelMidJumpLeavesItAtItsOwnSize) {
    text->text = "5%";
    frames(2);
    ASSERT_GT(text->fontSize, 30);
    // No frame runs between this call and the check, so the size has to be restored while
    // setActive(false) itself runs.
    text->object().setActive(false);
    EXPECT_FLOAT_EQ(text->fontSize, 30);
}

}  // namespace
}  // namespace enginetest
