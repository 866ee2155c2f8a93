#pragma once
// The autoplay bot: plays the chosen level the way a player does, through the player's
// inputs only. It drives with the vehicle kit's throttle, brake and steering, and touches
// widgets with pointer events at their screen rectangles, so a hidden or covered button
// cannot be pressed. It decides from what is on screen: which widgets are shown and where
// the vehicle is.
#include <string>
#include <vector>

#include "app/AutoplayFrontEnd.h"
#include "platform/Engine.h"

namespace fd {

class Autoplay {
  public:
    explicit Autoplay(eng::Engine& engine) : engine_(engine), frontEnd_(engine) {}

    // Called before each frame: looks at the screen and sets this frame's inputs.
    void beforeFrame();
    const std::string& status() const { return frontEndActive_ ? frontEnd_.status() : status_; }

  private:
    enum class Phase { WaitScene, Drive, Done };
    // Handles what covers the game (ad cards, completion panels); true when it acted.
    bool handleOverlays();
    eng::SceneObject* find(const char* path) const;  // the level's scene, then the persistent one
    bool shown(const char* path) const;
    // Taps the widget at `path` if it is shown; true when a tap was sent.
    bool tap(const char* path);
    void drive(eng::SceneObject& vehicle);
    void setInputs(float throttle, float brake, float steer);
    void stop();
    bool pickRoute(int leg);
    // Holds a shown hold button, or scrubs a shown scrub area, as a finger would; true while
    // such a widget is being worked.
    bool workHoldWidgets();
    void releaseHold();
    void say(const char* what);

    eng::Engine& engine_;
    Phase phase_ = Phase::WaitScene;
    std::vector<glm::vec3> route_;
    std::string vehiclePath_;
    size_t segment_ = 0;
    int leg_ = 0;
    bool controlsLost_ = false;        // a scripted part took the controls since the leg began
    eng::Ref<eng::SceneObject> held_;  // the hold widget the bot's finger is on
    float holdX_ = 0, holdY_ = 0, scrubDir_ = 1;
    double nextTapAt_ = 0;
    double nextTraceAt_ = 0;
    bool switchPressed_ = false;
    bool rewardTried_ = false;
    bool adSeen_ = false;
    double rewardTriedAt_ = 0;
    std::string status_ = "waiting for the gameplay scene";
    eng::Scene* scene_ = nullptr;
    AutoplayFrontEnd frontEnd_;  // the menu and the yard
    bool frontEndActive_ = false;
};

}  // namespace fd
