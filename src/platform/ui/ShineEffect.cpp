#include "platform/ui/ShineEffect.h"

#include <cmath>

#include "platform/Engine.h"

namespace eng {

float ShineEffect::position() const {
    double now = engine().time().unscaledTime();
    if (started_ < 0) started_ = now;
    double p = period > 0 ? std::fmod(now - started_, static_cast<double>(period)) / period : 0.0;
    // Sweep during the first 60% of the period, then rest off the image.
    constexpr double kSweep = 0.6;
    if (p > kSweep) return 2.0f;
    return static_cast<float>(-width + (1.0 + 2.0 * width) * (p / kSweep));
}

}  // namespace eng
