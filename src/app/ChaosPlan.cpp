/*
 * Makes a chaos run's random choices from one 64-bit state. The gaps, the weighted picks and the
 * chances share that state, so an added or reordered draw changes what the same seed gives
 * afterwards.
 */
#include "app/ChaosPlan.h"

#include <cmath>

namespace fd {

const char* stuntName(Stunt s) {
    switch (s) {
        case Stunt::PauseResume: return "pause and resume";
        case Stunt::Restart: return "restart";
        case Stunt::PauseMainMenu: return "main menu from the pause panel";
        case Stunt::ResetVehicle: return "reset the vehicle";
        case Stunt::Detour: return "detour";
        case Stunt::Background: return "background trip";
        case Stunt::StrayTap: return "stray tap";
        case Stunt::HoldThroughPause: return "hold through a pause";
        case Stunt::BackKey:
            return "Esc at any moment";
    }
    return "?";
}

ChaosPlan::ChaosPlan(uint64_t seed) : state_(seed) {
    // uniform stays below 1, so the logarithm never sees 0. A draw of 0.5 gives 0.693 * 25, about
    // 17.3 seconds.
    untilNext_ = -std::log(1.0 - uniform(0, 1)) * kMeanGap;
}

// splitmix64: small, fast, and the same numbers on every platform and library.
uint64_t ChaosPlan::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double ChaosPlan::uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53;
}

int ChaosPlan::below(int n) {
    return n <= 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n));
}

bool ChaosPlan::chance(double p) {
    return uniform(0, 1) < p;
}

bool ChaosPlan::due(double dt) {
    untilNext_ -= dt;
    if (untilNext_ > 0) return false;
    // Gaps of a Poisson process: mostly short, now and then long.
    untilNext_ = -std::log(1.0 - uniform(0, 1)) * kMeanGap;
    return true;
}

// The list must not be empty. With weights 3 and 1, r runs from 0 to 3: 0 to 2 take the first
// stunt, 3 the second. If all weights are 0, the first is returned.
Stunt ChaosPlan::pick(std::initializer_list<std::pair<Stunt, int>> choices) {
    int total = 0;
    for (auto& [s, w] : choices) total += w;
    int r = below(total);
    for (auto& [s, w] : choices) {
        if (r < w) return s;
        r -= w;
    }
    return choices.begin()->first;
}

}  // namespace fd
