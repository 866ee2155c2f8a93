/*
 * Drives the on-screen joystick and the button shine inside a running test game. The fixture
 * starts the game and adds a canvas; the tests hang widgets on it, send touches through the
 * backend and run frames. The joystick is read from its component, the shine from the items of the
 * last rendered frame.
 */
#include "../../app/GameHarness.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShineEffect.h"
#include "platform/ui/UiSystem.h"

namespace fd {
namespace {

using eng::PointerEvent;

struct StickAndShine : ::testing::Test {
    test::Game g{"widgets"};
    eng::SceneObject* canvas = nullptr;
    void SetUp() override {
        g.start();
        canvas = &g.engine->activeScene()->createObject("UI");
        canvas->addComponent<eng::Canvas>().sortOrder = 50;
    }
    // The Image gives touches something to hit and the shine something to sweep over. At position
    // 0 on the canvas a widget sits in the middle of the screen.
    eng::SceneObject& widget(const char* name, glm::vec2 pos, glm::vec2 size,
                             eng::SceneObject* parent) {
        auto& o = g.engine->activeScene()->createObject(name, &parent->transform());
        auto& rt = o.addComponent<eng::RectTransform>();
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        o.addComponent<eng::Image>();
        return o;
    }
    void touch(PointerEvent::Type t, float x, float y) {
        g.backend->queue({t, 1, x, y});
        // The frame delivers the queued event, so the caller can check its effect right away.
        g.engine->runFrame();
    }
};

TEST_F(StickAndShine, JoystickFollowsTheFingerWithinItsRadiusAndResetsOnRelease) {
    auto& base = widget("Stick", {0, 0}, {200, 200}, canvas);
    auto& stick = base.addComponent<eng::Joystick>();
    auto& knob = widget("Knob", {0, 0}, {60, 60}, &base);
    // Keeps the knob, which lies over the middle of the base, from taking the touch meant for the
    // base.
    knob.getComponent<eng::Image>()->raycastTarget = false;
    stick.handle = knob.getComponent<eng::RectTransform>();
    auto r = *g.engine->ui().screenRect(base);
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;  // the screen centre at 1280x720
    // 45 pixels give 0.5, so full deflection is at 90, the same distance the knob stops at below.
    touch(PointerEvent::Type::Down, cx + 45, cy);
    EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick.vertical(), 0.0f, 1e-4f);
    // Screen y grows downwards and the stick's vertical upwards, so cy - 300 reads as +1, cut off
    // at the radius.
    touch(PointerEvent::Type::Move, cx, cy - 300);  // far up, past the radius
    EXPECT_NEAR(stick.vertical(), 1.0f, 1e-4f);
    EXPECT_NEAR(knob.getComponent<eng::RectTransform>()->anchoredPosition.y, 90.0f, 1e-3f);
    touch(PointerEvent::Type::Move, cx + 3, cy);  // inside the dead zone
    // 3 of 90 pixels would be about 0.03; the dead zone makes it exactly 0.
    EXPECT_EQ(stick.horizontal(), 0.0f);
    touch(PointerEvent::Type::Move, cx - 90, cy);
    EXPECT_NEAR(stick.horizontal(), -1.0f, 1e-4f);
    touch(PointerEvent::Type::Up, cx - 90, cy);
    EXPECT_EQ(stick.horizontal(), 0.0f);
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(knob.getComponent<eng::RectTransform>()->anchoredPosition, glm::vec2(0.0f));
}

TEST_F(StickAndShine, HidingAHeldJoystickLetsGo) {
    auto& base = widget("Stick", {0, 0}, {200, 200}, canvas);
    auto& stick = base.addComponent<eng::Joystick>();
    touch(PointerEvent::Type::Down, 640 + 60, 360);
    EXPECT_GT(stick.horizontal(), 0.5f);
    // No Up event comes and no frame runs before the check, so the stick has to let go inside
    // setActive.
    base.setActive(false);
    EXPECT_EQ(stick.horizontal(), 0.0f);
}

TEST_F(StickAndShine, ShineSweepsOverItsImageOnlyWhileEnabled) {
    auto& button = widget("Play", {0, 0}, {300, 100}, canvas);
    auto& shine = button.addComponent<eng::ShineEffect>();
    auto bands = [&] {
        g.engine->runFrame();
        int n = 0;
        // The band is told from the other items by being clipped and having the shine's colour.
        for (auto& item : g.backend->lastRender().ui)
            if (item.clipped && item.color == shine.color) ++n;
        return n;
    };
    int seen = 0;
    for (int i = 0; i < 100; ++i) seen += bands();  // more than one sweep
    EXPECT_GT(seen, 10);
    // If every frame had a band, 100 frames would count at least 100.
    EXPECT_LT(seen, 100) << "the band rests between sweeps";
    shine.setEnabled(false);
    EXPECT_EQ(bands(), 0);
}

TEST_F(StickAndShine, ShineStaysBetweenTheRoundedCorners) {
    auto& button = widget("Play", {0, 0}, {300, 100}, canvas);
    button.getComponent<eng::Image>()->cornerRadius = 28;
    auto& shine = button.addComponent<eng::ShineEffect>();
    auto face = *g.engine->ui().screenRect(button);
    int seen = 0;
    for (int i = 0; i < 200; ++i) {
        g.engine->runFrame();
        for (auto& item : g.backend->lastRender().ui) {
            if (!item.clipped || item.color != shine.color) continue;
            ++seen;
            // The face is 300 wide with corners of 28, so the band may show only in the 244
            // between them.
            EXPECT_GE(item.clip.x, face.x + 28 - 1e-3f);
            EXPECT_LE(item.clip.x + item.clip.w, face.x + face.w - 28 + 1e-3f);
        }
    }
    // Without this count the test would also pass on a shine that draws nothing.
    EXPECT_GT(seen, 10);
}

}  // namespace
}  // namespace fd
