// Changes to saved numbers stop at the int32 limits at both ends.
#include "model/SavedNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace fd {
namespace {

// The deltas are 64 bits wide, so the sum must not be cut to 32 bits before it is clamped.
// Doubling either limit is done in int64_t for the same reason. Two rows sit right at the edge: lo
// + 2 * hi is 2147483646, which is hi - 1 and fits, while 2 more gives 2147483648 and stops at hi.
TEST(SavedNumbers, AddingStopsAtBothEnds) {
    constexpr int32_t lo = std::numeric_limits<int32_t>::min();
    constexpr int32_t hi = std::numeric_limits<int32_t>::max();
    constexpr int64_t huge = std::numeric_limits<int64_t>::max();
    struct Case {
        int32_t field;
        int64_t delta;
        int32_t want;
    } cases[] = {
        {1000, -700, 300},
        {300, -700, -400},
        {hi - 1, 1, hi},
        {hi, 1, hi},
        {hi - 100, 2500, hi},
        {lo + 1, -1, lo},
        {lo, -1, lo},
        {lo + 100, -700, lo},
        {0, huge, hi},
        {0, -huge, lo},
        {lo, huge, hi},
        {hi, -huge, lo},
        {hi, int64_t{lo} * 2, lo},
        {lo, int64_t{hi} * 2, hi - 1},
        {lo, int64_t{hi} * 2 + 2, hi},
        {-5, 5, 0},
    };
    for (const auto& c : cases) {
        int32_t f = c.field;
        addSaturated(f, c.delta);
        EXPECT_EQ(f, c.want) << c.field << " + " << c.delta;
    }
}

}  // namespace
}  // namespace fd
