#pragma once
// Changing a saved number. Saves can be edited by hand, so a field may already sit at its
// limit: a reward or a step added to it stops there instead of wrapping around.
#include <cstdint>
#include <limits>

namespace fd {

// field + delta, held within the int32 range.
inline void addSaturated(int32_t& field, int64_t delta) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // Both in int64 range: |field| < 2^31 and a delta beyond ±2^62 is clamped first.
    constexpr int64_t cap = int64_t{1} << 62;
    delta = delta > cap ? cap : (delta < -cap ? -cap : delta);
    const int64_t sum = int64_t{field} + delta;
    field = static_cast<int32_t>(sum < lo ? lo : (sum > hi ? hi : sum));
}

}  // namespace fd
