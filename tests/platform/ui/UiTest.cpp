// Widgets laid out, drawn and hit by one piece of code; pointers go in through the backend
// exactly as a player's touches do.
#include <gtest/gtest.h>

#include "../EngineHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;
using Type = eng::PointerEvent::Type;

// Shared fixture for the widget tests. Each test loads a scene, queues pointer events on the
// backend, runs frames and then reads the probe, the widgets or the last render.
class Widgets : public EngineTest {
  protected:
    // Runs one frame after loading, so that a test can read the last render straight away.
    void start(int w, int h, const std::string& sceneName) {
        EngineTest::start(w, h);
        load(sceneName);
        frames(1);
    }
    // Throws instead of returning an empty rect, so a mistyped path ends the test with the path in
    // the message.
    eng::ScreenRect rectOf(const std::string& path) {
        auto r = engine().ui().screenRect(object(path));
        if (!r) throw std::runtime_error("no screen rect for " + path);
        return *r;
    }
    // Only queues the event. Nothing reacts until the next frames() call, which lets a test put
    // several events into one frame. Different ids stand for different fingers.
    void pointer(Type t, float x, float y, int id = 0) { backend().queue({t, id, x, y}); }
    // Down and up at the centre of the object's screen rect, then one frame.
    void tap(const std::string& path) {
        eng::ScreenRect r = rectOf(path);
        tapAt(r.x + r.w / 2, r.y + r.h / 2);
    }
    // Press and release go into the same frame, so a tap also checks that a click needs no frame
    // between the two.
    void tapAt(float x, float y) {
        pointer(Type::Down, x, y);
        pointer(Type::Up, x, y);
        frames(1);
    }
    // The probe on /Game records the calls that widget bindings make on it, in order, as text such
    // as "SetCount(1)".
    Probe& game() { return probe("/Game"); }
};

// Allows a thousandth of a pixel for float rounding. The text names the widget, since one test
// compares many rects.
void expectRect(const eng::ScreenRect& got, const eng::ScreenRect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.w, want.w, 1e-3f) << what;
    EXPECT_NEAR(got.h, want.h, 1e-3f) << what;
}

// ---- layout ---------------------------------------------------------------------------------

struct LayoutCase {
    const char* path;
    eng::ScreenRect at1x;  // pixels on a 1280x720 screen, y down
};

// The order matters: WhatIsDrawnIsWhatIsHit compares entry i with the i-th drawn item, so entries
// must stay in hierarchy order. The numbers show the anchoring: TopRight ends at 1170 + 100 =
// 1270, 10 pixels from the right edge, and HalfLeft is half of Stretch, 1260 / 2 = 630.
const LayoutCase kLayout[] = {
    {"/Canvas/BottomLeft", {10, 650, 100, 50}},       {"/Canvas/TopRight", {1170, 10, 100, 40}},
    {"/Canvas/Centre", {570, 350, 200, 100}},         {"/Canvas/Stretch", {10, 10, 1260, 700}},
    {"/Canvas/Stretch/HalfLeft", {10, 10, 630, 700}}, {"/Canvas/Scaled", {0, 0, 100, 50}},
};

// The parameter is the whole-number factor by which the 1280x720 screen is enlarged.
class Layout : public Widgets, public ::testing::WithParamInterface<int> {};

// With k = 2 the screen is 2560x1440 and BottomLeft is expected at {20, 1300, 200, 100}: position
// and size both grow by the factor.
TEST_P(Layout, RectsScaleWithTheScreen) {
    const int k = GetParam();
    start(1280 * k, 720 * k, "ui_layout");
    for (const LayoutCase& c : kLayout) {
        const eng::ScreenRect& r = c.at1x;
        expectRect(rectOf(c.path), {r.x * k, r.y * k, r.w * k, r.h * k}, c.path);
    }
}

TEST_P(Layout, WhatIsDrawnIsWhatIsHit) {
    const int k = GetParam();
    start(1280 * k, 720 * k, "ui_layout");
    const auto& items = backend().lastRender().ui;
    // Stops the test on a count mismatch, because the loop below indexes kLayout by the item's
    // position.
    ASSERT_EQ(items.size(), std::size(kLayout));
    // Drawn back to front in hierarchy order, each where the layout put it.
    for (size_t i = 0; i < items.size(); ++i)
        expectRect(items[i].rect, rectOf(kLayout[i].path), kLayout[i].path);
    // The topmost rect wins the hit.
    EXPECT_EQ(engine().ui().hitObject(5.0f * k, 5.0f * k), &object("/Canvas/Scaled"));
    // This point lies inside Centre (570 to 770 across), Stretch and HalfLeft (10 to 640 across).
    // HalfLeft is drawn last of the three, so it wins.
    EXPECT_EQ(engine().ui().hitObject(600.0f * k, 400.0f * k), &object("/Canvas/Stretch/HalfLeft"));
    // To the right of both HalfLeft and Centre, so Stretch is the one left under the point.
    EXPECT_EQ(engine().ui().hitObject(1000.0f * k, 400.0f * k), &object("/Canvas/Stretch"));
    // Stretch and BottomLeft both start at x = 10, so x = 2 falls in the margin beside them.
    EXPECT_EQ(engine().ui().hitObject(2.0f * k, 700.0f * k), nullptr) << "outside every rect";
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::Values(1, 2), [](const auto& info) {
    return std::string(info.param == 1 ? "At720p" : "At1440p");
});

// Changes the aspect ratio as well as the size. The width is 2 times the 1280x720 layout and the
// height 1 times, and an even match of the two gives a scale of sqrt(2 * 1), about 1.414.
TEST_F(Widgets, WideScreenKeepsCornersAnchoredToTheScreenEdges) {
    start(2560, 720, "ui_layout");
    float s = object("/Canvas").getComponent<eng::Canvas>()->scaleFor(2560, 720);
    EXPECT_NEAR(s, std::sqrt(2.0f), 1e-4f) << "width and height matched half and half";
    eng::ScreenRect tr = rectOf("/Canvas/TopRight");
    // The 10 unit margin is scaled too, so the right edge sits about 14.1 pixels from the screen
    // edge.
    EXPECT_NEAR(tr.x + tr.w, 2560 - 10 * s, 1e-3f);
    EXPECT_NEAR(tr.y, 10 * s, 1e-3f);
    EXPECT_NEAR(tr.w, 100 * s, 1e-3f);
    // A stretched rect takes its size from the screen less the scaled margins, not from a scaled
    // width: 2560 - 20 * 1.414 is about 2531.7.
    expectRect(rectOf("/Canvas/Stretch"), {10 * s, 10 * s, 2560 - 20 * s, 720 - 20 * s}, "Stretch");
}

// Covers both ways of hiding, an inactive object and a disabled canvas, and checks drawing, hit
// testing and shown() for agreement.
TEST_F(Widgets, HiddenWidgetsAreNeitherDrawnNorHit) {
    start(1280, 720, "ui_layout");
    object("/Canvas/Stretch").setActive(false);
    frames(1);
    // Two fewer items, because HalfLeft is a child of Stretch and disappears with it.
    EXPECT_EQ(backend().lastRender().ui.size(), std::size(kLayout) - 2);
    EXPECT_EQ(engine().ui().hitObject(1000, 400), nullptr);
    EXPECT_FALSE(engine().ui().shown(object("/Canvas/Stretch/HalfLeft")));
    // Made active again first, so that the disabled canvas is the sole reason for what is checked
    // next.
    object("/Canvas/Stretch").setActive(true);
    object("/Canvas").getComponent<eng::Canvas>()->setEnabled(false);
    frames(1);
    EXPECT_TRUE(backend().lastRender().ui.empty());
    EXPECT_FALSE(engine().ui().shown(object("/Canvas/Stretch")));
}

// ---- buttons ----------------------------------------------------------------------------------

struct TapCase {
    // Full path of the button; its last part also becomes the test's name.
    const char* path;
    // What the probe must have recorded after the tap. An empty list means the tap must not click.
    Lines calls;
};

// Runs one tap per button of the scene, each on a freshly loaded scene.
class Taps : public Widgets, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Taps, TapAtTheButtonCentre) {
    start(1280, 720, "ui_button");
    const TapCase& c = GetParam();
    // The rect of a hidden widget is still known: the tap lands where it would be.
    tap(c.path);
    EXPECT_EQ(game().calls, c.calls) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Taps,
    ::testing::Values(TapCase{"/Canvas/Play", {"SetCount(1)"}},
                      TapCase{"/Canvas/Covered", {}},             // a later raycast image is on top
                      TapCase{"/Canvas/Clear", {"SetCount(3)"}},  // the glass is no raycast target
                      TapCase{"/Canvas/Hidden", {}}, TapCase{"/Canvas/Locked", {}},
                      TapCase{"/Off Canvas/Behind", {}}),
    [](const auto& info) {
        // Keeps the part after the last slash, so "/Off Canvas/Behind" becomes "Behind". Test
        // names may not hold slashes or spaces.
        std::string p = info.param.path;
        return p.substr(p.rfind('/') + 1);
    });

// Spreads one click over two frames to fix when each part takes effect: nothing on queueing,
// pressed() after the first frame, the call after the second.
TEST_F(Widgets, ClickFiresOnTheFrameThatHandlesThePointer) {
    start(1280, 720, "ui_button");
    eng::ScreenRect r = rectOf("/Canvas/Play");
    pointer(Type::Down, r.x + 5, r.y + 5);
    EXPECT_TRUE(game().calls.empty()) << "queued input waits for the frame";
    frames(1);
    EXPECT_TRUE(object("/Canvas/Play").getComponent<eng::Button>()->pressed());
    EXPECT_TRUE(game().calls.empty()) << "a press alone is no click";
    // Released near the opposite corner from the press. Moving within the button must not cost the
    // click.
    pointer(Type::Up, r.x + r.w - 5, r.y + r.h - 5);
    frames(1);
    EXPECT_FALSE(object("/Canvas/Play").getComponent<eng::Button>()->pressed());
    EXPECT_EQ(game().calls, (Lines{"SetCount(1)"}));
}

TEST_F(Widgets, PressedButtonIsDrawnTinted) {
    start(1280, 720, "ui_button");
    eng::ScreenRect r = rectOf("/Canvas/Play");
    pointer(Type::Down, r.x + 5, r.y + 5);
    frames(1);
    const auto& b = *object("/Canvas/Play").getComponent<eng::Button>();
    const auto& items = backend().lastRender().ui;
    // Finds the drawn item by its position. Exact float comparison works here as long as drawing
    // and screenRect() produce the very same rect.
    auto it = std::find_if(items.begin(), items.end(), [&](const eng::DrawUiItem& i) {
        return i.rect.x == r.x && i.rect.y == r.y;
    });
    // Must stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(it, items.end());
    EXPECT_EQ(it->color, b.pressedTint);
}

// A group's opacity reaches everything under it, times any group above, and changes only
// the drawing: the faded button still clicks.
TEST_F(Widgets, GroupAlphaFadesTheDrawingNotTheButton) {
    start(1280, 720, "ui_button");
    // Reads the alpha that was drawn for a widget, found by its rect. The width is compared as
    // well, so that an item sharing the corner but not the width is passed over. If nothing
    // matches, the test fails and gets 0.
    auto alphaOf = [&](const std::string& path) {
        eng::ScreenRect r = rectOf(path);
        for (const auto& i : backend().lastRender().ui)
            if (i.rect.x == r.x && i.rect.y == r.y && i.rect.w == r.w) return i.color.w;
        ADD_FAILURE() << path << " not drawn";
        return 0.0f;
    };
    // Measured before the groups exist, so the expectations below are ratios and do not depend on
    // the colours in the scene.
    const float play = alphaOf("/Canvas/Play"), clear = alphaOf("/Canvas/Clear");
    object("/Canvas").addComponent<eng::GroupAlpha>().alpha = 0.5f;
    object("/Canvas/Play").addComponent<eng::GroupAlpha>().alpha = 0.5f;
    frames(1);
    // Play is under both groups, 0.5 * 0.5 = 0.25, while Clear is under the canvas group alone.
    EXPECT_FLOAT_EQ(alphaOf("/Canvas/Play"), play * 0.25f);
    EXPECT_FLOAT_EQ(alphaOf("/Canvas/Clear"), clear * 0.5f);
    tap("/Canvas/Play");
    EXPECT_EQ(game().calls, (Lines{"SetCount(1)"}));
}

struct GestureCase {
    const char* name;
    // Each event is {type, id, x, y}, with x and y in pixels and y down, so {Move, 0, 0, -300} is
    // finger 0 going 300 pixels above the centre.
    std::vector<eng::PointerEvent> events;  // relative to the Play button's centre
    Lines calls;
};

// Plays a sequence of pointer events with a frame after each one, unlike tapAt, which handles them
// together.
class Gestures : public Widgets, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(Gestures, OnlyAReleaseOverThePressedButtonClicks) {
    start(1280, 720, "ui_button");
    eng::ScreenRect r = rectOf("/Canvas/Play");
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    // Takes each event by value, because it is shifted to the button's centre and the shared
    // parameter must stay as it is.
    for (eng::PointerEvent e : GetParam().events) {
        e.x += cx;
        e.y += cy;
        backend().queue(e);
        frames(1);
    }
    EXPECT_EQ(game().calls, GetParam().calls);
}

// The sequences separate three conditions: the press must start on the button, the release must be
// over it, and both must come from the same finger. Leaving the button in between does not cancel
// the press, as DragOffAndBack shows, and a release by finger 2 does not end the press of finger
// 1.
INSTANTIATE_TEST_SUITE_P(
    Pointer, Gestures,
    ::testing::Values(
        GestureCase{"ReleaseOutside",
                    {{Type::Down, 0, 0, 0}, {Type::Move, 0, 0, -300}, {Type::Up, 0, 0, -300}},
                    {}},
        GestureCase{"UpOutsideWithoutMoves", {{Type::Down, 0, 0, 0}, {Type::Up, 0, 300, 0}}, {}},
        GestureCase{"PressOutsideReleaseOn", {{Type::Down, 0, 0, -300}, {Type::Up, 0, 0, 0}}, {}},
        GestureCase{"DragOffAndBack",
                    {{Type::Down, 0, 0, 0},
                     {Type::Move, 0, 0, -300},
                     {Type::Move, 0, 10, 0},
                     {Type::Up, 0, 10, 0}},
                    {"SetCount(1)"}},
        GestureCase{"OtherFingerUpElsewhere",
                    {{Type::Down, 1, 0, 0},
                     {Type::Down, 2, 0, -300},
                     {Type::Up, 2, 0, -300},
                     {Type::Up, 1, 0, 0}},
                    {"SetCount(1)"}},
        GestureCase{"UpWithoutDown", {{Type::Up, 0, 0, 0}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The release comes at the very point of the press, so the hiding is what has to stop the click.
TEST_F(Widgets, ButtonHiddenBetweenPressAndReleaseDoesNotClick) {
    start(1280, 720, "ui_button");
    eng::ScreenRect r = rectOf("/Canvas/Play");
    pointer(Type::Down, r.x + 10, r.y + 10);
    frames(1);
    object("/Canvas/Play").setActive(false);
    pointer(Type::Up, r.x + 10, r.y + 10);
    frames(1);
    EXPECT_TRUE(game().calls.empty());
}

// The rect is still available while the canvas is disabled, so the same tap can be repeated before
// and after enabling it.
TEST_F(Widgets, DisablingTheCanvasAtRunTimeStopsItsButtons) {
    start(1280, 720, "ui_button");
    object("/Canvas").getComponent<eng::Canvas>()->setEnabled(false);
    tap("/Canvas/Play");
    EXPECT_TRUE(game().calls.empty());
    object("/Canvas").getComponent<eng::Canvas>()->setEnabled(true);
    tap("/Canvas/Play");
    EXPECT_EQ(game().calls, (Lines{"SetCount(1)"}));
}

// The counterpart of the Behind case above: the same button, silent while its canvas is disabled,
// clicks once the canvas is enabled.
TEST_F(Widgets, EnabledCanvasBringsItsButtonsIn) {
    start(1280, 720, "ui_button");
    object("/Off Canvas").getComponent<eng::Canvas>()->setEnabled(true);
    tap("/Off Canvas/Behind");
    EXPECT_EQ(game().calls, (Lines{"SetCount(5)"}));
}

TEST_F(Widgets, ButtonsScaleWithTheScreen) {
    start(2560, 1440, "ui_button");
    // Twice the 1280x720 rect, which is {240, 320, 200, 80}.
    expectRect(rectOf("/Canvas/Play"), {480, 640, 400, 160}, "Play at 1440p");
    tap("/Canvas/Play");
    EXPECT_EQ(game().calls, (Lines{"SetCount(1)"}));
}

// Four events wait in the queue for one frame. They must be handled one by one in order; looking
// just at the final pointer state would lose both clicks.
TEST_F(Widgets, TwoTapsInOneFrameAreTwoClicks) {
    start(1280, 720, "ui_button");
    eng::ScreenRect r = rectOf("/Canvas/Play");
    for (int i = 0; i < 2; ++i) {
        pointer(Type::Down, r.x + 10, r.y + 10);
        pointer(Type::Up, r.x + 10, r.y + 10);
    }
    frames(1);
    EXPECT_EQ(game().calls, (Lines{"SetCount(1)", "SetCount(1)"}));
}

// One binding hides the panel that holds the button, another calls Ping. Hiding the button in the
// middle of its own click must not cut the list short or run it twice.
TEST_F(Widgets, ButtonThatHidesItsOwnPanelRunsAllItsBindingsOnce) {
    start(1280, 720, "ui_button");
    tap("/Dialog/Close");
    EXPECT_FALSE(object("/Dialog").activeSelf());
    EXPECT_EQ(game().calls, (Lines{"Ping()"}));
    // The call list is not cleared in between, so it must still hold the single Ping from the
    // first tap.
    tap("/Dialog/Close");
    EXPECT_EQ(game().calls, (Lines{"Ping()"})) << "a hidden panel takes no taps";
}

// ---- bindings ---------------------------------------------------------------------------------

TEST_F(Widgets, BindingsShowHideEnableAndCallWithArguments) {
    start(1280, 720, "ui_button");
    Probe& target = probe("/Target");
    ASSERT_TRUE(object("/Panel").activeSelf());
    tap("/Canvas/Multi");
    EXPECT_FALSE(object("/Panel").activeSelf());
    EXPECT_FALSE(target.enabled());
    // The journal shows that the component received its disable callback, beyond the flag having
    // changed.
    EXPECT_EQ(journal().of("Target").back(), "disable");
    EXPECT_EQ(game().calls, (Lines{"SetLabel(go)", "SetFlag(true)", "SetLevel(2.5)", "Ping()"}));
}

// Several of Multi's bindings point at /Game. With that object gone they must be passed over
// without an error, and the one that hides the panel must still take effect.
TEST_F(Widgets, BindingToADestroyedTargetIsSkipped) {
    start(1280, 720, "ui_button");
    object("/Game").destroy();
    frames(1);
    tap("/Canvas/Multi");
    EXPECT_FALSE(object("/Panel").activeSelf()) << "the other bindings still run";
    EXPECT_TRUE(log().errors().empty());
}

TEST_F(Widgets, ThrowingOperationInABindingIsLoggedAndTheRestRun) {
    start(1280, 720, "ui_button");
    game().throwIn = "Ping";
    auto& multi = *object("/Canvas/Multi").getComponent<eng::Button>();
    // Moves the last binding to the front and keeps the order of the others. With the throwing
    // call first, everything after it proves that the list goes on.
    std::rotate(multi.onClick.begin(), multi.onClick.end() - 1, multi.onClick.end());  // Ping first
    tap("/Canvas/Multi");
    EXPECT_FALSE(object("/Panel").activeSelf());
    // The probe notes the call before it throws, so Ping is listed even though it failed.
    EXPECT_EQ(game().calls, (Lines{"Ping()", "SetLabel(go)", "SetFlag(true)", "SetLevel(2.5)"}));
    // Exactly one error, naming the component, the method, the object and the exception's text.
    EXPECT_EQ(log().errors(), (Lines{"Probe.Ping on /Game: Ping failed on purpose"}));
}

// ---- sliders ----------------------------------------------------------------------------------

TEST_F(Widgets, SliderSetValueNotifiesOnlyOnChangeAndClamps) {
    start(1280, 720, "ui_slider");
    auto& s = *object("/Canvas/Volume").getComponent<eng::Slider>();
    EXPECT_FLOAT_EQ(s.value(), 0.2f) << "from the scene data, without a notification";
    EXPECT_TRUE(game().calls.empty());
    struct Step {
        float set, value;
        bool notifies;
    };
    // The steps build on each other, so their order matters. From 0.7, setting 3 clamps to 1 and
    // notifies; setting 5 then also clamps to 1, which is no change, so nothing is called.
    for (Step st : {Step{0.2f, 0.2f, false}, Step{0.7f, 0.7f, true}, Step{0.7f, 0.7f, false},
                    Step{3.0f, 1.0f, true}, Step{5.0f, 1.0f, false}, Step{-1.0f, 0.0f, true},
                    Step{-0.5f, 0.0f, false}}) {
        // Cleared before each step so that the list shows the calls of this step alone.
        game().calls.clear();
        s.setValue(st.set);
        EXPECT_FLOAT_EQ(s.value(), st.value) << st.set;
        if (st.notifies)
            EXPECT_EQ(game().calls, (Lines{fmt::format("SetLevel({})", st.value), "SetCount(7)"}))
                << st.set;
        else
            EXPECT_TRUE(game().calls.empty()) << st.set;
    }
}

TEST_F(Widgets, SliderFillFollowsTheValue) {
    start(1280, 720, "ui_slider");
    auto& fill = *object("/Canvas/Volume/Fill").getComponent<eng::RectTransform>();
    object("/Canvas/Volume").getComponent<eng::Slider>()->setValue(0.6f);
    // Checked before a frame runs: setValue moves the fill's anchor at once, while the rect is
    // read after the next frame.
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.6f);
    frames(1);
    // The slider is 400 units wide, and 0.6 * 400 = 240.
    EXPECT_NEAR(rectOf("/Canvas/Volume/Fill").w, 240.0f, 1e-3f);
}

// Rounding comes before the comparison with the old value: 3.4 gives 3, then 3.2 gives 3 again and
// stays silent, and 11 clamps to 10. Three sets after one another therefore make two calls.
TEST_F(Widgets, WholeNumberSliderRounds) {
    start(1280, 720, "ui_slider");
    auto& s = *object("/Canvas/Steps").getComponent<eng::Slider>();
    s.setValue(3.4f);
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    s.setValue(3.2f);
    s.setValue(11.0f);
    EXPECT_FLOAT_EQ(s.value(), 10.0f);
    EXPECT_EQ(game().calls, (Lines{"SetLevel(3)", "SetLevel(10)"}));
}

// The value is the pointer's share of the slider's width. A press alone already sets it, and the
// drag stays with the slider until release wherever the pointer goes.
TEST_F(Widgets, SliderDragFollowsThePointerAndClampsAtTheEnds) {
    start(1280, 720, "ui_slider");
    auto& s = *object("/Canvas/Volume").getComponent<eng::Slider>();
    eng::ScreenRect r = rectOf("/Canvas/Volume");
    float y = r.y + r.h / 2;
    pointer(Type::Down, r.x + r.w * 0.25f, y);
    frames(1);
    EXPECT_FLOAT_EQ(s.value(), 0.25f);
    pointer(Type::Move, r.x + r.w * 0.75f, y);
    frames(1);
    EXPECT_FLOAT_EQ(s.value(), 0.75f);
    pointer(Type::Move, r.x + r.w + 300, y + 200);  // off the slider: still dragging it
    frames(1);
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    // Move and release fall into one frame, and the move must still count before the release ends
    // the drag.
    pointer(Type::Move, r.x - 300, y);
    pointer(Type::Up, r.x - 300, y);
    frames(1);
    EXPECT_FLOAT_EQ(s.value(), 0.0f);
    EXPECT_EQ(game().calls, (Lines{"SetLevel(0.25)", "SetCount(7)", "SetLevel(0.75)", "SetCount(7)",
                                   "SetLevel(1)", "SetCount(7)", "SetLevel(0)", "SetCount(7)"}));
}

// At twice the size the slider is 800 pixels wide, so 200 pixels from its left edge is still a
// quarter.
TEST_F(Widgets, SliderDragOnABigScreen) {
    start(2560, 1440, "ui_slider");
    auto& s = *object("/Canvas/Volume").getComponent<eng::Slider>();
    eng::ScreenRect r = rectOf("/Canvas/Volume");
    EXPECT_NEAR(r.w, 800.0f, 1e-3f);
    pointer(Type::Down, r.x + 200, r.y + r.h / 2);
    frames(1);
    EXPECT_FLOAT_EQ(s.value(), 0.25f);
}

// ---- scroll views -----------------------------------------------------------------------------

class ScrollViews : public Widgets {
  protected:
    // Takes the place of the base start with a fixed scene, and fetches the two components after
    // loading because they belong to the loaded scene.
    void start(int w, int h) {
        Widgets::start(w, h, "ui_scroll");
        view = object("/Canvas/View").getComponent<eng::ScrollRect>();
        content = object("/Canvas/View/Content").getComponent<eng::RectTransform>();
    }
    // Drags from the view's centre by dx pixels in steps, then releases.
    void drag(float dx, int steps = 4) {
        eng::ScreenRect r = rectOf("/Canvas/View");
        float x = r.x + r.w / 2, y = r.y + r.h / 2;
        pointer(Type::Down, x, y);
        frames(1);
        // One frame per step, so the view sees a moving finger: drag(-100) visits -25, -50, -75
        // and -100. The release is at the last of these points and adds no distance.
        for (int i = 1; i <= steps; ++i) {
            pointer(Type::Move, x + dx * i / steps, y);
            frames(1);
        }
        pointer(Type::Up, x + dx, y);
        frames(1);
    }
    // Both pointers are null until start() has run and are owned by the scene.
    eng::ScrollRect* view = nullptr;
    eng::RectTransform* content = nullptr;
};

TEST_F(ScrollViews, DragMovesTheContentByTheSameAmount) {
    start(1280, 720);
    drag(-100);
    EXPECT_NEAR(content->anchoredPosition.x, -100.0f, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f) << "vertical is off";
    frames(10);
    EXPECT_NEAR(content->anchoredPosition.x, -100.0f, 1e-3f) << "no inertia in this view";
    // A second drag continues from where the content lies: -100 + 40 = -60.
    drag(40);
    EXPECT_NEAR(content->anchoredPosition.x, -60.0f, 1e-3f);
}

// The content is 600 units wider than the view, so its x position can run from -600 to 0. Both
// drags go far past these ends.
TEST_F(ScrollViews, ClampedContentStopsAtBothEnds) {
    start(1280, 720);
    drag(-2000);
    EXPECT_NEAR(content->anchoredPosition.x, -600.0f, 1e-3f)
        << "content's right edge at the view's";
    drag(5000);
    EXPECT_NEAR(content->anchoredPosition.x, 0.0f, 1e-3f) << "content's left edge at the view's";
}

// The canvas scale is 2 here, so 200 pixels of finger travel are 100 canvas units. The limit of
// -600 is in units too and does not change with the screen.
TEST_F(ScrollViews, DragDistanceIsInCanvasUnitsOnABigScreen) {
    start(2560, 1440);
    drag(-200);
    EXPECT_NEAR(content->anchoredPosition.x, -100.0f, 1e-3f);
    drag(-4000);
    EXPECT_NEAR(content->anchoredPosition.x, -600.0f, 1e-3f);
}

TEST_F(ScrollViews, ElasticContentSpringsBackAfterRelease) {
    start(1280, 720);
    view->movementType = eng::ScrollRect::Movement::Elastic;
    drag(150);
    EXPECT_GT(content->anchoredPosition.x, 0.0f) << "elastic lets the drag overshoot";
    // Two seconds at 60 frames a second. The spring only has to come within half a unit, since it
    // approaches its rest position gradually.
    frames(120);
    EXPECT_NEAR(content->anchoredPosition.x, 0.0f, 0.5f);
}

TEST_F(ScrollViews, InertiaKeepsClampedContentInBounds) {
    start(1280, 720);
    view->inertia = true;
    // Two steps of 200 pixels make a fast flick, which leaves speed at the release.
    drag(-400, 2);
    float afterRelease = content->anchoredPosition.x;
    frames(120);
    // Checks the direction and the limit but not the distance, so the glide can be tuned without
    // changing the test.
    EXPECT_LE(content->anchoredPosition.x, afterRelease + 1e-3f) << "glides on the way it went";
    EXPECT_GE(content->anchoredPosition.x, -600.0f - 1e-3f);
}

// Pointer y runs down while anchoredPosition.y runs up, so a drag of -100 pixels gives +100.
TEST_F(ScrollViews, VerticalContentClampsAtTopAndBottom) {
    start(1280, 720);
    view->horizontal = false;
    view->vertical = true;
    // 1000 units tall, hanging from the view's top edge.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 1000};
    eng::ScreenRect r = rectOf("/Canvas/View");
    float x = r.x + r.w / 2, y = r.y + r.h / 2;
    // Puts the whole drag into one frame and adds 30 pixels sideways, which must have no effect
    // while horizontal is off.
    auto dragY = [&](float dy) {
        pointer(Type::Down, x, y);
        pointer(Type::Move, x + 30, y + dy);
        pointer(Type::Up, x + 30, y + dy);
        frames(1);
    };
    dragY(-100);  // finger up: content goes up and shows what is below
    EXPECT_NEAR(content->anchoredPosition.y, 100.0f, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition.x, 0.0f, 1e-3f) << "horizontal is off";
    frames(10);
    EXPECT_NEAR(content->anchoredPosition.y, 100.0f, 1e-3f) << "stays put once let go";
    dragY(-5000);
    // The content is 1000 units tall and the view 200, which leaves 1000 - 200 = 800 to scroll.
    EXPECT_NEAR(content->anchoredPosition.y, 800.0f, 1e-3f) << "bottom edges aligned";
    dragY(5000);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f) << "top edges aligned";
}

// With a time scale of 0 a spring driven by game time would never move. Tapping the item
// afterwards shows that clicks do not depend on game time either.
TEST_F(ScrollViews, WidgetsWorkWhileGameTimeIsStopped) {
    start(1280, 720);
    engine().time().setTimeScale(0.0f);  // a pause menu
    view->movementType = eng::ScrollRect::Movement::Elastic;
    drag(150);
    frames(120);
    EXPECT_NEAR(content->anchoredPosition.x, 0.0f, 0.5f) << "springs back on unscaled time";
    tap("/Canvas/View/Content/Item");
    EXPECT_EQ(game().calls, (Lines{"Ping()"}));
}

TEST_F(ScrollViews, TapOnAButtonInTheContentClicks) {
    start(1280, 720);
    tap("/Canvas/View/Content/Item");
    EXPECT_EQ(game().calls, (Lines{"Ping()"}));
}

// The content follows the finger, so the release is over the same button again. The click must be
// dropped because the press turned into a scroll, not because the pointer left the button.
TEST_F(ScrollViews, DragStartedOnAButtonScrollsAndDoesNotClick) {
    start(1280, 720);
    eng::ScreenRect r = rectOf("/Canvas/View/Content/Item");
    float x = r.x + r.w / 2, y = r.y + r.h / 2;
    pointer(Type::Down, x, y);
    frames(1);
    pointer(Type::Move, x - 30, y);
    frames(1);
    pointer(Type::Move, x - 80, y);
    pointer(Type::Up, x - 80, y);
    frames(1);
    EXPECT_TRUE(game().calls.empty());
    // The full 80 pixels count from the press point, including the first 30.
    EXPECT_NEAR(content->anchoredPosition.x, -80.0f, 1e-3f);
    EXPECT_FALSE(object("/Canvas/View/Content/Item").getComponent<eng::Button>()->pressed());
}

TEST_F(ScrollViews, ButtonScrolledOutOfTheMaskCannotBeTapped) {
    start(1280, 720);
    drag(-500);
    eng::ScreenRect item = rectOf("/Canvas/View/Content/Item");
    eng::ScreenRect v = rectOf("/Canvas/View");
    // A precondition for the checks below: if the item were still partly in view, the missing
    // click would prove nothing.
    ASSERT_LT(item.x + item.w, v.x) << "the item is left of the view now";
    tap("/Canvas/View/Content/Item");
    EXPECT_TRUE(game().calls.empty());
    // The item still has a rect at this point, but the view's mask keeps it from being hit.
    EXPECT_EQ(engine().ui().hitObject(item.x + item.w / 2, item.y + item.h / 2), nullptr);
}

}  // namespace
}  // namespace enginetest
