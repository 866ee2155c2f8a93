/*
 * Sorts a copy of the collected times, leaving them in frame order, and reads the figures from it.
 */
#include "app/FrameStats.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace fd {

std::string FrameStats::summary() const {
    if (ms_.empty()) return "frames 0 median_ms 0.0 p95_ms 0.0 max_ms 0.0";
    std::vector<double> sorted = ms_;
    std::sort(sorted.begin(), sorted.end());
    // With 10 frames, rank(0.95) rounds 9.5 up to 10 and takes index 9, the largest.
    const auto rank = [&](double q) {
        const auto n = static_cast<double>(sorted.size());
        const auto k = static_cast<size_t>(std::max(1.0, std::ceil(q * n)));
        return sorted[std::min(k, sorted.size()) - 1];
    };
    return fmt::format("frames {} median_ms {:.1f} p95_ms {:.1f} max_ms {:.1f}", sorted.size(),
                       rank(0.5), rank(0.95), sorted.back());
}

}  // namespace fd
