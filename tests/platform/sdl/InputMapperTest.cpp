/*
 * Feeds hand-built SDL events through InputMapper and checks the InputFrame that comes out. Small
 * builders make the common events, zeroed apart from the fields a test needs, and the fixture's
 * run() passes a batch of them through begin, handle and finish as one frame. The mapper lives for
 * a whole test, so held keys, finger ids, stick positions and the minimised state carry over from
 * one run() to the next, and many checks depend on that order.
 */
#include "platform/sdl/SdlInput.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Coordinates are window points, not drawable pixels. Passing SDL_TOUCH_MOUSEID as which marks the
// event as one SDL made up from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window, as SDL reports touches, so 0.5 on a 1280 wide drawable is
// pixel 640.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event axis(SDL_JoystickID pad, SDL_GameControllerAxis a, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = value;
    return e;
}

class SdlInput : public ::testing::Test {
  protected:
    // Since the mapper is kept between calls, run({}) stands for a frame in which nothing new
    // happened.
    InputFrame run(std::initializer_list<SDL_Event> events) {
        InputFrame frame;
        frame.throttle = 0.5f;  // stale values from the last frame must not survive
        frame.back = true;
        frame.pointers.push_back({});
        mapper.begin(frame);
        for (const SDL_Event& e : events) mapper.handle(e, frame);
        mapper.finish(frame);
        return frame;
    }
    InputMapper mapper;
};

TEST_F(SdlInput, MouseIsPointerZeroInDrawablePixels) {
    mapper.setSizes(640, 360, 1280, 720);  // a high-DPI window: two pixels a point
    // Five events go in and four pointer events come out: the right button adds none.
    const InputFrame f = run({mouseMove(10, 20), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50),
                              mouseMove(110, 60), mouseButton(SDL_MOUSEBUTTONUP, 120, 70),
                              mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT)});
    // Stops the test here, because the loop below would read past the end of a shorter list.
    ASSERT_EQ(f.pointers.size(), 4u);
    const PointerEvent::Type types[] = {PointerEvent::Type::Move, PointerEvent::Type::Down,
                                        PointerEvent::Type::Move, PointerEvent::Type::Up};
    // Points are scaled by 1280 / 640 = 2, so the press at (100, 50) lands at (200, 100).
    const float xs[] = {20, 200, 220, 240}, ys[] = {40, 100, 120, 140};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(f.pointers[i].type, types[i]) << i;
        EXPECT_EQ(f.pointers[i].id, 0);
        EXPECT_FLOAT_EQ(f.pointers[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(f.pointers[i].y, ys[i]) << i;
    }
    EXPECT_FLOAT_EQ(f.throttle, 0);
    EXPECT_FALSE(f.back);
}

TEST_F(SdlInput, FingersGetTheLowestFreeIdsAndTheirMouseCopiesAreDropped) {
    mapper.setSizes(1280, 720, 1280, 720);
    // The two mouse events repeat the first touch at the same place; let through, they would show
    // up as pointer 0 as well.
    InputFrame f =
        run({finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f),
             mouseButton(SDL_MOUSEBUTTONDOWN, 640, 180, SDL_TOUCH_MOUSEID),
             mouseMove(640, 180, SDL_TOUCH_MOUSEID), finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f)});
    ASSERT_EQ(f.pointers.size(), 2u);
    // Finger ids start at 1, since 0 belongs to the mouse.
    EXPECT_EQ(f.pointers[0].id, 1);
    EXPECT_FLOAT_EQ(f.pointers[0].x, 640);
    EXPECT_FLOAT_EQ(f.pointers[0].y, 180);
    EXPECT_EQ(f.pointers[1].id, 2);

    // Relies on fingers 9001 and 42 still being down from the run before, as ids 1 and 2. Lifting
    // 9001 frees 1, which finger 7 then takes while 42 keeps 2.
    f = run({finger(SDL_FINGERMOTION, 42, 0.2f, 0.2f), finger(SDL_FINGERUP, 9001, 0.5f, 0.3f),
             finger(SDL_FINGERDOWN, 7, 0.9f, 0.9f), finger(SDL_FINGERMOTION, 555, 0.3f, 0.3f)});
    ASSERT_EQ(f.pointers.size(), 3u);  // the unknown finger 555 is ignored
    EXPECT_EQ(f.pointers[0].type, PointerEvent::Type::Move);
    EXPECT_EQ(f.pointers[0].id, 2);
    EXPECT_EQ(f.pointers[1].type, PointerEvent::Type::Up);
    EXPECT_EQ(f.pointers[1].id, 1);
    EXPECT_EQ(f.pointers[2].type, PointerEvent::Type::Down);
    EXPECT_EQ(f.pointers[2].id, 1);  // freed by the lift just before
    EXPECT_FLOAT_EQ(f.pointers[2].x, 0.9f * 1280);
}

TEST_F(SdlInput, HeldKeysDriveUntilReleasedOrFocusIsLost) {
    struct Case {
        std::vector<SDL_Scancode> held;
        float throttle, brake, steer;
    };
    // Opposite steering keys cancel out, while throttle and brake are separate and can both be 1.
    // R counts as -1 on the throttle, so R with W gives -1 + 1 = 0.
    const Case cases[] = {
        {{SDL_SCANCODE_UP}, 1, 0, 0},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, 1, 0, 1},
        {{SDL_SCANCODE_S, SDL_SCANCODE_LEFT}, 0, 1, -1},
        {{SDL_SCANCODE_A, SDL_SCANCODE_RIGHT}, 0, 0, 0},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_UP}, 1, 1, 0},
        {{SDL_SCANCODE_R}, -1, 0, 0},
        {{SDL_SCANCODE_R, SDL_SCANCODE_W}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A mapper for each case, because the keys are never released and would add to the next
        // one.
        InputMapper m;
        InputFrame f;
        m.begin(f);
        for (SDL_Scancode code : c.held) m.handle(key(SDL_KEYDOWN, code), f);
        m.finish(f);
        EXPECT_FLOAT_EQ(f.throttle, c.throttle);
        EXPECT_FLOAT_EQ(f.brake, c.brake);
        EXPECT_FLOAT_EQ(f.steer, c.steer);
        // Still held next frame without new events.
        m.begin(f);
        m.finish(f);
        EXPECT_FLOAT_EQ(f.throttle, c.throttle);
    }
    run({key(SDL_KEYDOWN, SDL_SCANCODE_UP)});
    EXPECT_FLOAT_EQ(run({key(SDL_KEYUP, SDL_SCANCODE_UP)}).throttle, 0);
    run({key(SDL_KEYDOWN, SDL_SCANCODE_LEFT)});
    // LEFT gets no key-up here: a key let go while another window has the focus sends its release
    // elsewhere, so losing the focus must release it or the steering would stick.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_FLOAT_EQ(run({focus}).steer, 0);
}

TEST_F(SdlInput, KeyPressesAndAppEventsSetTheirFlagsOncePerPress) {
    InputFrame f = run({key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), key(SDL_KEYDOWN, SDL_SCANCODE_F1)});
    EXPECT_TRUE(f.back);
    EXPECT_TRUE(f.toggleOverlay);
    EXPECT_FALSE(f.confirm);
    EXPECT_FALSE(mapper.takeFullscreenToggle());
    for (SDL_Scancode code : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE}) {
        f = run({key(SDL_KEYDOWN, code)});
        EXPECT_TRUE(f.confirm);
        EXPECT_FALSE(f.back);
        // The key is still down in this empty frame, so confirm has to follow the press and not
        // the held state.
        EXPECT_FALSE(run({}).confirm) << "once per press";
    }
    f = run({key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true), key(SDL_KEYDOWN, SDL_SCANCODE_F11)});
    EXPECT_FALSE(f.back) << "a key repeat is not a new press";
    EXPECT_FALSE(f.toggleOverlay);
    // The request is kept in the mapper rather than the frame, and taking it clears it, so the
    // second call gives false.
    EXPECT_TRUE(mapper.takeFullscreenToggle());
    EXPECT_FALSE(mapper.takeFullscreenToggle());

    SDL_Event quit{}, bg{}, fg{};
    quit.type = SDL_QUIT;
    bg.type = SDL_APP_DIDENTERBACKGROUND;
    fg.type = SDL_APP_DIDENTERFOREGROUND;
    f = run({bg});
    EXPECT_TRUE(f.toBackground);
    EXPECT_FALSE(f.toForeground);
    f = run({fg, quit});
    EXPECT_FALSE(f.toBackground);
    EXPECT_TRUE(f.toForeground);
    EXPECT_TRUE(f.quit);
}

TEST_F(SdlInput, MinimiseAndRestoreAreTheDesktopsTripToTheBackgroundFocusIsNot) {
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    struct Step {
        Uint8 event;
        bool background, foreground;
    };
    // One mapper sees the steps in this order. RESTORED comes three times, and only the one after
    // MINIMIZED is a return: the mapper has to remember the minimise through the focus loss
    // between them, and forget it once the return is reported.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, false},
        {SDL_WINDOWEVENT_MAXIMIZED, false, false},
        {SDL_WINDOWEVENT_RESTORED, false, false},  // back from maximised: not a return
        {SDL_WINDOWEVENT_MINIMIZED, true, false},
        {SDL_WINDOWEVENT_FOCUS_LOST, false, false},
        {SDL_WINDOWEVENT_RESTORED, false, true},
        {SDL_WINDOWEVENT_RESTORED, false, false},
    };
    for (const Step& s : steps) {
        InputFrame f = run({window(s.event)});
        EXPECT_EQ(f.toBackground, s.background) << int(s.event);
        EXPECT_EQ(f.toForeground, s.foreground) << int(s.event);
    }
}

TEST_F(SdlInput, GamepadTriggersAndStickMergeWithKeys) {
    // The stick's lowest value is one step further out than its highest: -32768 / 32767 is about
    // -1.00003, which must still come out as -1. The left trigger's 16384 is just over half of
    // 32767.
    InputFrame f = run({axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
                        axis(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384),
                        axis(3, SDL_CONTROLLER_AXIS_LEFTX, -32768)});
    EXPECT_FLOAT_EQ(f.throttle, 1);
    EXPECT_NEAR(f.brake, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(f.steer, -1);

    // Inside the dead zone the stick rests; past it, it starts from zero.
    const float small = InputMapper::kStickDeadZone * 0.9f * 32767;
    EXPECT_FLOAT_EQ(run({axis(3, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(small))}).steer, 0);
    // One hundredth of the range past the dead zone. Were small values merely cut off, steer would
    // jump to about kStickDeadZone + 0.01 here instead of growing from zero.
    const float justPast = (InputMapper::kStickDeadZone + 0.01f) * 32767;
    const float steer =
        run({axis(3, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(justPast))}).steer;
    EXPECT_GT(steer, 0);
    EXPECT_LT(steer, 0.05f);

    // Keys and the stick add up but stay within full lock.
    f = run({axis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767), key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)});
    EXPECT_FLOAT_EQ(f.steer, 1);

    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.which = 3;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    EXPECT_TRUE(run({b}).back);

    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 3;
    // The pad sends no final zero for its axes, and its right trigger and stick were last seen at
    // full. The arrow key is released in the same frame, so any steer left over could only be the
    // pad's.
    f = run({key(SDL_KEYUP, SDL_SCANCODE_RIGHT), gone});
    EXPECT_FLOAT_EQ(f.throttle, 0) << "an unplugged pad keeps no throttle";
    EXPECT_FLOAT_EQ(f.steer, 0);
}

}  // namespace
}  // namespace eng
