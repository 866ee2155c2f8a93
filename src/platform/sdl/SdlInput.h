#pragma once
// Turns SDL events into the engine's input frame: the mouse as pointer 0, fingers as
// pointers 1, 2, ..., held keys and gamepad sticks as driving axes. Works on events alone
// (no SDL calls), so tests can feed it made-up events.
#include <SDL.h>

#include <map>
#include <memory>
#include <set>

#include "platform/Backend.h"

namespace eng {

class InputMapper {
  public:
    // Sizes used to turn window coordinates and normalised finger positions into pixels.
    void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Starts a frame: clears the one-frame parts of out.
    void begin(InputFrame& out);
    void handle(const SDL_Event& event, InputFrame& out);
    // Ends a frame: writes the held keys and sticks into out's axes.
    void finish(InputFrame& out) const;

    // True once after F11 was pressed.
    bool takeFullscreenToggle();

    static constexpr float kStickDeadZone = 0.15f;

  private:
    float toPixelsX(float windowX) const { return windowX * scaleX_; }
    float toPixelsY(float windowY) const { return windowY * scaleY_; }
    int fingerPointer(SDL_FingerID finger, bool allocate);
    void key(SDL_Scancode code, bool down, bool repeat, InputFrame& out);

    float scaleX_ = 1, scaleY_ = 1;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    std::set<SDL_Scancode> held_;
    std::map<SDL_FingerID, int> fingers_;
    struct Pad {
        float throttle = 0, brake = 0, steer = 0;
        bool action = false;  // A held
    };
    std::map<SDL_JoystickID, Pad> pads_;
    bool fullscreenToggle_ = false;
    bool minimized_ = false;  // a restore from maximised is no return from the background
};

// Open game controllers, by joystick instance id.
class Gamepads {
  public:
    // Opens on SDL_CONTROLLERDEVICEADDED, closes on SDL_CONTROLLERDEVICEREMOVED.
    void handle(const SDL_Event& event);

  private:
    struct Close {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, Close>> open_;
};

}  // namespace eng
