#pragma once
// Collects the time each frame's work took (update and draw, not the wait for the frame
// rate) and sums it up in one line for --frame-stats.
#include <string>
#include <vector>

namespace fd {

class FrameStats {
  public:
    FrameStats() { ms_.reserve(1 << 14); }
    void add(double milliseconds) { ms_.push_back(milliseconds); }
    size_t frames() const { return ms_.size(); }
    // "frames N median_ms X p95_ms Y max_ms Z"; nearest-rank percentiles, zeros when empty.
    std::string summary() const;

  private:
    std::vector<double> ms_;
};

}  // namespace fd
