/*
 * Turns SDL events into one InputFrame per poll: begin clears the frame, handle takes each event,
 * and finish works out the driving values, in that order. Presses such as back or confirm go into
 * the frame as they arrive and last for that frame only. Held keys, fingers and pad axes are
 * remembered between frames, because SDL reports changes and not states. Gamepads keeps the
 * controllers open, which SDL requires before it sends their axis and button events.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {
namespace {

// With a dead zone of 0.2, for example, a push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and the value
// grows from 0 at the zone's edge without a jump.
float stick(Sint16 raw) {
    // The raw range is uneven: -32768 would come out just below -1.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    const float magnitude = std::abs(v);
    if (magnitude < InputMapper::kStickDeadZone) return 0;
    // Rescale past the dead zone so the stick still reaches full lock smoothly.
    return std::copysign(
        (magnitude - InputMapper::kStickDeadZone) / (1 - InputMapper::kStickDeadZone), v);
}

// Triggers rest at 0 and move one way, so there is no sign to keep, and no dead zone is applied.
float trigger(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
}

}  // namespace

void InputMapper::setSizes(int windowWidth, int windowHeight, int drawableWidth,
                           int drawableHeight) {
    // Sizes are kept at 1 or more, so a window reported as empty cannot cause a division by zero.
    // A window 1280 wide with 2560 drawable pixels gives a scale of 2.
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
    scaleX_ = static_cast<float>(drawableWidth_) / static_cast<float>(std::max(windowWidth, 1));
    scaleY_ = static_cast<float>(drawableHeight_) / static_cast<float>(std::max(windowHeight, 1));
}

// Leaves action alone, since finish overwrites it. The axes must start at 0 because finish
// combines its values with those already in the frame.
void InputMapper::begin(InputFrame& out) {
    out.pointers.clear();
    out.throttle = out.brake = out.steer = 0;
    out.back = out.confirm = out.toggleOverlay = out.quit = false;
    out.focusUp = out.focusDown = out.focusLeft = out.focusRight = false;
    out.focusNext = out.focusPrevious = false;
    out.toBackground = out.toForeground = false;
}

int InputMapper::fingerPointer(SDL_FingerID finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // Only a touch going down may claim an id; a move or lift of an unknown finger is ignored.
    if (!allocate) return -1;
    // The lowest free id, so a second touch is pointer 2 whatever SDL numbers the finger.
    int id = 1;
    // With fingers 1 and 2 down, lifting the first frees id 1 for the next touch while the second
    // stays 2. Id 0 belongs to the mouse.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

void InputMapper::key(SDL_Scancode code, bool down, bool repeat, InputFrame& out) {
    if (!down) {
        held_.erase(code);
        return;
    }
    // Recorded before the repeat check, so a key still down after held_ was cleared counts as held
    // again at its next repeat.
    held_.insert(code);
    // Auto-repeat must not press again: holding Escape goes back once, not screen after screen.
    if (repeat) return;
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            out.back = true;
            break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
            out.confirm = true;
            break;
        // The arrows move the focus once per press here and also drive for as long as they are
        // held, through finish.
        case SDL_SCANCODE_UP:
            out.focusUp = true;
            break;
        case SDL_SCANCODE_DOWN:
            out.focusDown = true;
            break;
        case SDL_SCANCODE_LEFT:
            out.focusLeft = true;
            break;
        case SDL_SCANCODE_RIGHT:
            out.focusRight = true;
            break;
        case SDL_SCANCODE_TAB:
            // Shift is read from held_, so it has to go down before Tab to reverse the direction.
            if (held_.count(SDL_SCANCODE_LSHIFT) || held_.count(SDL_SCANCODE_RSHIFT))
                out.focusPrevious = true;
            else
                out.focusNext = true;
            break;
        case SDL_SCANCODE_F1:
            out.toggleOverlay = true;
            break;
        case SDL_SCANCODE_F11:
            // Kept outside the frame until takeFullscreenToggle collects it.
            fullscreenToggle_ = true;
            break;
        default:
            break;
    }
}

void InputMapper::handle(const SDL_Event& e, InputFrame& out) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.quit = true;
            break;
        // SDL sends both a "will" and a "did" event; setting one flag makes a pair within the same
        // poll count once.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            out.toBackground = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            out.toForeground = true;
            break;
        case SDL_WINDOWEVENT:
            // Keys released while another window had focus never send their key-up.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_.clear();
            // On a desktop, minimising is going to the background; a mere change of focus is
            // not, so that switching windows brings no ad.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                minimized_ = true;
                out.toBackground = true;
            }
            // SDL also reports a restore when a maximised window shrinks back, so only one that
            // follows a minimise counts as a return.
            if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimized_) {
                minimized_ = false;
                out.toForeground = true;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0, out);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; their mouse copies would double them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            out.pointers.push_back(
                {e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                 0, toPixelsX(static_cast<float>(e.button.x)),
                 toPixelsY(static_cast<float>(e.button.y))});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Moves are passed on whether or not a button is down.
            out.pointers.push_back({PointerEvent::Type::Move, 0,
                                    toPixelsX(static_cast<float>(e.motion.x)),
                                    toPixelsY(static_cast<float>(e.motion.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;  // a finger that was down before we started listening
            const PointerEvent::Type type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                                            : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                                     : PointerEvent::Type::Move;
            // Finger positions run from 0 to 1 across the window, so they scale by the drawable
            // size and not by the mouse's factors: 0.5 of 1920 is pixel 960.
            out.pointers.push_back({type, id, e.tfinger.x * static_cast<float>(drawableWidth_),
                                    e.tfinger.y * static_cast<float>(drawableHeight_)});
            // Freed only after the Up event has been sent with the finger's id.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The first event from a pad creates its entry. Values stay until the next change, as
            // a stick held still sends nothing.
            Pad& pad = pads_[e.caxis.which];
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                pad.throttle = trigger(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) pad.brake = trigger(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.steer = stick(e.caxis.value);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                out.back = true;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_UP) out.focusUp = true;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_DOWN) out.focusDown = true;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) out.focusLeft = true;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) out.focusRight = true;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                out.confirm = true;
                // One button serves two purposes: confirm is a single press, while action lasts
                // until the button is released.
                pads_[e.cbutton.which].action = true;
            }
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) pads_[e.cbutton.which].action = false;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Without this, a pad unplugged at full throttle would keep driving.
            pads_.erase(e.cdevice.which);
            break;
        default:
            break;
    }
}

// Merges the keyboard with every pad. For the pedals the strongest input wins, while steering adds
// up, so a pad pushed left can cancel a right key.
void InputMapper::finish(InputFrame& out) const {
    auto down = [this](SDL_Scancode a, SDL_Scancode b) {
        return held_.count(a) > 0 || held_.count(b) > 0;
    };
    float throttle = down(SDL_SCANCODE_UP, SDL_SCANCODE_W) ? 1.0f : 0.0f;
    // R holds reverse, like the on-screen R pedal.
    float reverse = held_.count(SDL_SCANCODE_R) > 0 ? 1.0f : 0.0f;
    float brake = down(SDL_SCANCODE_DOWN, SDL_SCANCODE_S) ? 1.0f : 0.0f;
    // Left and right held together give 0.
    float steer = (down(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) ? 1.0f : 0.0f) -
                  (down(SDL_SCANCODE_LEFT, SDL_SCANCODE_A) ? 1.0f : 0.0f);
    out.action = down(SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN);
    for (const auto& [id, pad] : pads_) {
        out.action = out.action || pad.action;
        throttle = std::max(throttle, pad.throttle);
        brake = std::max(brake, pad.brake);
        steer += pad.steer;
    }
    // Reverse is subtracted after the strongest throttle is chosen: R alone gives -1, R with a
    // full throttle gives 0, and R with a trigger at 0.4 gives -0.6.
    out.throttle = std::clamp(std::max(out.throttle, throttle) - reverse, -1.0f, 1.0f);
    out.brake = std::clamp(std::max(out.brake, brake), 0.0f, 1.0f);
    out.steer = std::clamp(out.steer + steer, -1.0f, 1.0f);
}

// Reading clears the request, so one press toggles once; several presses before the read count as
// one.
bool InputMapper::takeFullscreenToggle() {
    return std::exchange(fullscreenToggle_, false);
}

void Gamepads::handle(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            // The added event carries a device index, but the removed event and the input events
            // carry an instance id, so the instance id has to be the key.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            open_[id].reset(c);
        }
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        // A controller that was never opened has no entry, and erasing it does nothing.
        open_.erase(e.cdevice.which);
    }
}

}  // namespace eng
