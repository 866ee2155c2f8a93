#pragma once
// When a careless player strays from the next step, and how: a generator seeded once, so the
// same seed gives the same run. Stunts come at random moments, on average one every
// `kMeanGap` seconds of play; which stunt fits depends on what is on screen, so the bot asks
// for one among those that fit.
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace fd {

enum class Stunt {
    PauseResume,       // pause, look away a while, resume
    Restart,           // the pause panel's RESTART
    PauseMainMenu,     // the pause panel's MAIN MENU
    ResetVehicle,      // RESET VEHICLE, when it shows
    Detour,            // back up or drive off the route, then come back
    Background,        // the app goes to the background and comes back
    StrayTap,          // a button on screen that is not the next step
    HoldThroughPause,  // keep a chore button held while pausing and resuming
    BackKey,           // Esc at any moment (a loading screen, the end of a task), Esc again
};

const char* stuntName(Stunt s);

class ChaosPlan {
  public:
    static constexpr double kMeanGap = 25.0;  // seconds of play between stunts, on average

    explicit ChaosPlan(uint64_t seed);

    // Once a frame with its length: whether a stunt is due now.
    bool due(double dt);
    // One of `choices` (stunt, weight), drawn by weight.
    Stunt pick(std::initializer_list<std::pair<Stunt, int>> choices);

    uint64_t next();
    double uniform(double lo, double hi);  // [lo, hi)
    int below(int n);                      // [0, n)
    bool chance(double p);

  private:
    uint64_t state_;
    double untilNext_;
};

}  // namespace fd
