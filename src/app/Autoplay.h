#pragma once
// The autoplay bot: plays the chosen level the way a player does, through the player's
// inputs only. It drives with the vehicle kit's throttle, brake and steering, and touches
// widgets with pointer events at their screen rectangles, so a hidden or covered button
// cannot be pressed. It decides from what is on screen: which widgets are shown and where
// the vehicle is.
//
// With a chaos seed it plays like a careless person: at random moments it pauses, restarts,
// resets its vehicle, strays from the route, goes to the background, presses buttons that
// are not the next step (see ChaosPlan), and still makes for its goal.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayFrontEnd.h"
#include "app/BotScreen.h"
#include "app/ChaosPlan.h"
#include "platform/Engine.h"

namespace eng {
class NullBackend;
}

namespace fd {

class RunClock;

class Autoplay {
  public:
    explicit Autoplay(eng::Engine& engine, std::optional<uint64_t> chaosSeed = std::nullopt);

    // Chaos trips to the background go through this backend and move this clock on; without
    // them (a window) the chaos stays in the foreground.
    void allowBackgroundTrips(eng::NullBackend* backend, RunClock* clock);

    // Called before each frame: looks at the screen and sets this frame's inputs.
    void beforeFrame();
    // Called instead while the app is in the background: brings it back when a trip is over.
    void whileAway();
    const std::string& status() const { return frontEndActive_ ? frontEnd_.status() : status_; }

    // How far the bot has come in the level it plays: rises as it gets on. `attempt` rises
    // when the bot itself started the level over (a restart, a way out through the menu), so
    // that a lower mark after it is no standstill.
    struct Headway {
        int attempt = 0;
        long long mark = 0;
    };
    Headway headway() const;

  private:
    enum class Phase { WaitScene, Drive, Done };
    void newScene(eng::Scene* s);
    void playLevel();
    // Handles what covers the game (ad cards, completion panels); true when it acted.
    bool handleOverlays();
    void drive(eng::SceneObject& vehicle);
    // Once the route is done: to whatever the game's marker hangs over; false when it shows
    // nothing.
    bool followMarker(eng::SceneObject& vehicle);
    void steerTo(eng::SceneObject& vehicle, glm::vec2 target);
    void resetSteering();
    void setInputs(float throttle, float brake, float steer);
    void stop();
    bool pickRoute(int leg);
    eng::SceneObject* vehicle() const;
    // Holds a shown hold button, or scrubs a shown scrub area, as a finger would; true while
    // such a widget is being worked.
    bool workHoldWidgets();
    void releaseHold();
    // A vehicle that stands stuck with RESET VEHICLE shown gets reset, as a player would.
    bool unstick();
    void say(const char* what);

    // Chaos: true while a stunt has this frame.
    bool stunts();
    void startStunt();
    bool runStunt();
    void endStunt();
    bool strayTap();

    eng::Engine& engine_;
    BotScreen screen_;
    Phase phase_ = Phase::WaitScene;
    std::vector<glm::vec3> route_;
    std::string vehiclePath_;
    size_t segment_ = 0;
    int leg_ = 0;
    std::optional<glm::vec2> markerAt_;  // where the marker hung when the bot made for it
    long long markersReached_ = 0;
    float lockTurned_ = 0, lastHeading_ = 0;  // radians turned at full lock, one way
    int lockSign_ = 0;
    double backUpUntil_ = -1;  // a three-point turn's back-up, while >= 0
    bool controlsLost_ = false;        // a scripted part took the controls since the leg began
    eng::Ref<eng::SceneObject> held_;  // the hold widget the bot's finger is on
    float holdX_ = 0, holdY_ = 0, scrubDir_ = 1;
    double nextTraceAt_ = 0;
    bool switchPressed_ = false;
    bool rewardTried_ = false;
    bool adSeen_ = false;
    double rewardTriedAt_ = 0;
    double stuckSince_ = -1;
    std::string status_ = "waiting for the gameplay scene";
    eng::Scene* scene_ = nullptr;
    int sceneLoads_ = -1;
    AutoplayFrontEnd frontEnd_;  // the menu and the yard
    bool frontEndActive_ = false;
    int attempt_ = 0;
    int levelsSeen_ = 0;  // gameplay scenes entered, to tell a level's own stunts apart

    // Chaos state.
    std::optional<ChaosPlan> chaos_;
    eng::NullBackend* tripBackend_ = nullptr;
    RunClock* tripClock_ = nullptr;
    struct Act {
        Stunt stunt = Stunt::PauseResume;
        int step = 0;
        double until = 0;  // unscaled time at which the current step ends
        float throttle = 0, steer = 0;
        glm::vec3 from{0.0f};  // where a detour left the route
        double away = 0;
    };
    std::optional<Act> act_;
    bool holdDecided_ = false;       // whether to pause during this hold is settled
    bool loadingSeen_ = false;       // the farm's loading screen is up and was looked at
    bool holdThroughPause_ = false;  // the hold finger stays down while the pause panel shows
    int restartsLeft_ = 0, menuExitsLeft_ = 0;  // per level
    double lastDt_ = 0;
};

}  // namespace fd
