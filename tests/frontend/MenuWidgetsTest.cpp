/*
 * Checks two menu widgets on small UI trees built in code: a scroll view that brings a chosen item
 * to its middle, and a button that slides to its place from far outside it. Each fixture's widget
 * pointers stay null until a test calls build, so build has to come first. The list tests then
 * call CenterOnItem and read the scroll position at once, while the slide tests step frames and
 * read the button's position along the way.
 */
#include "../app/GameHarness.h"
#include "frontend/ButtonAnim.h"
#include "frontend/ScrollRectOnItem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace fd {
namespace {

// A 600 x 200 horizontal view over a content of the given width, with an item in it.
struct ListView : ::testing::Test {
    test::Game g{"widgets"};
    eng::ScrollRect* scroll = nullptr;
    eng::RectTransform* content = nullptr;
    eng::RectTransform* item = nullptr;
    ScrollRectOnItem* centre = nullptr;

    eng::SceneObject& make(const char* name, eng::SceneObject* parent) {
        return g.engine->activeScene()->createObject(name, parent ? &parent->transform() : nullptr);
    }
    // itemX is measured from the content's left edge, so with the list unscrolled an item at 300
    // sits in the middle of the 600 wide view.
    void build(float contentWidth, float itemX, eng::ScrollRect::Movement movement) {
        g.start();
        auto& canvas = make("UI", nullptr);
        canvas.addComponent<eng::Canvas>();
        auto& view = make("View", &canvas);
        view.addComponent<eng::RectTransform>().sizeDelta = {600, 200};
        view.addComponent<eng::Image>();
        scroll = &view.addComponent<eng::ScrollRect>();
        auto& port = make("Viewport", &view);
        auto& prt = port.addComponent<eng::RectTransform>();
        prt.anchorMin = {0, 0};
        prt.anchorMax = {1, 1};
        prt.sizeDelta = {0, 0};
        port.addComponent<eng::Mask>();
        auto& c = make("Content", &port);
        content = &c.addComponent<eng::RectTransform>();
        // Pinned by its left edge to the viewport's, the content overflows to the right: a width
        // of 1800 leaves 1200 to scroll.
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
        content->pivot = {0, 0.5f};
        content->sizeDelta = {contentWidth, 0};
        auto& it = make("Item", &c);
        item = &it.addComponent<eng::RectTransform>();
        item->anchorMin = item->anchorMax = {0, 0.5f};
        item->anchoredPosition = {itemX, 0};
        item->sizeDelta = {100, 100};
        scroll->content = eng::Ref<eng::RectTransform>(content);
        scroll->movementType = movement;
        centre = &view.addComponent<ScrollRectOnItem>();
    }
};

TEST_F(ListView, AnItemAtTheCentreLeavesThePositionAlone) {
    build(1800, 300, eng::ScrollRect::Movement::Elastic);  // the view's middle is x 300
    glm::vec2 before = scroll->normalizedPosition();
    centre->CenterOnItem(*item);
    EXPECT_NEAR(scroll->normalizedPosition().x, before.x, 1e-5f);
    EXPECT_EQ(ScrollRectOnItem::instance.get(), centre);
}

TEST_F(ListView, AnItemRightOfTheCentreScrollsRightAndStaysInRange) {
    build(1800, 900, eng::ScrollRect::Movement::Clamped);
    centre->CenterOnItem(*item);
    // 600 units right of the middle over 1200 of overflow: half way.
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(scroll->normalizedPosition().y, 0.0f);  // horizontal only
    item->anchoredPosition.x = 1790;                  // far right: clamped to the end
    centre->CenterOnItem(*item);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4f);
    // The item really is where the middle of the view is.
    auto view = *g.engine->ui().screenRect(scroll->object());
    // (1200 - 300) / 1200 is 0.75, inside the range, so clamping does not keep the item from the
    // exact middle.
    item->anchoredPosition.x = 1200;
    centre->CenterOnItem(*item);
    auto r = *g.engine->ui().screenRect(item->object());
    EXPECT_NEAR(r.x + r.w / 2, view.x + view.w / 2, 0.5f);
}

// A content no larger than the view has nothing to scroll: the position stays.
TEST_F(ListView, ContentNoLargerThanTheViewIsLeftWhereItIs) {
    // The overflow is 0 at 600 and negative at 400, so dividing by it would give a non-finite or
    // reversed position. The item at 500 is off the middle and the movement is unrestricted, so no
    // clamp would hide a wrong shift.
    for (float width : {600.0f, 400.0f}) {
        SCOPED_TRACE(width);
        build(width, 500, eng::ScrollRect::Movement::Unrestricted);
        glm::vec2 pos = content->anchoredPosition;
        centre->CenterOnItem(*item);
        EXPECT_EQ(content->anchoredPosition, pos);
        EXPECT_TRUE(std::isfinite(scroll->normalizedPosition().x));
        // The next pass builds its own tree, so this one goes first and two never share the path
        // /UI.
        g.engine->activeScene()->find("/UI")->destroy();
        g.frames(1);
    }
}

struct Slide : ::testing::Test {
    test::Game g{"slide"};
    eng::RectTransform* rect = nullptr;
    ButtonAnim* anim = nullptr;
    eng::SceneObject* button = nullptr;
    void build(ButtonAnim::SlideFrom from, bool actWhenEnabled) {
        g.start();
        auto& canvas = g.engine->activeScene()->createObject("UI");
        canvas.addComponent<eng::Canvas>();
        button = &g.engine->activeScene()->createObject("Button", &canvas.transform());
        // Inactive during set-up: the resting place, side and actWhenEnabled must be in place
        // before the activation below, which is what sets off the slide.
        button->setActive(false);
        rect = &button->addComponent<eng::RectTransform>();
        rect->anchoredPosition = {100, 50};
        anim = &button->addComponent<ButtonAnim>();
        anim->slideFrom = from;
        anim->actWhenEnabled = actWhenEnabled;
        button->setActive(true);
    }
};

TEST_F(Slide, StartsFromItsSideAndSlidesInAtFourThousandUnitsASecond) {
    struct Case {
        ButtonAnim::SlideFrom from;
        glm::vec2 start;
    } cases[] = {{ButtonAnim::SlideFrom::Left, {-2000, 50}},
                 {ButtonAnim::SlideFrom::Right, {800, 50}},
                 {ButtonAnim::SlideFrom::Top, {100, 1000}},
                 {ButtonAnim::SlideFrom::Bottom, {100, -1000}}};
    // Only the axis of the slide changes: Left keeps y at 50, Top keeps x at 100.
    for (auto c : cases) {
        EXPECT_EQ(ButtonAnim::startPosition(c.from, {100, 50}), c.start);
    }
    build(ButtonAnim::SlideFrom::Left, true);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(-2000, 50));
    g.engine->time().setTimeScale(0);  // the slide runs on real time
    g.frames(30);                      // half a second: 2000 of the 2100 units
    EXPECT_NEAR(rect->anchoredPosition.x, 0.0f, 1.0f);
    // The last 100 units take two frames at about 67 each; the third shows that the button stops
    // exactly on its place.
    g.frames(3);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(100, 50));
}

TEST_F(Slide, WithoutActWhenEnabledItWaitsForAnimateObject) {
    build(ButtonAnim::SlideFrom::Top, false);
    // A second would be ample for the 950 units, so a button still at its start has not begun to
    // slide.
    g.frames(60);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(100, 1000));
    ASSERT_TRUE(anim->callOperation("AnimateObject"));
    // 950 units at 4000 a second take about a quarter of a second, half of what is given here.
    g.frames(30);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(100, 50));
}

}  // namespace
}  // namespace fd
