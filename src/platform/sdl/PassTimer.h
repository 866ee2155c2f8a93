#pragma once
// Where a frame's GPU time goes: with FD_PASS_TIMES set, each named pass ends with glFinish
// and its time is kept; the median of each is printed to stderr when the window closes.
// The finishes stall the pipeline, so frame times under it are not the real ones.
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace eng {

class PassTimer {
  public:
    PassTimer();
    ~PassTimer();
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;

    bool on() const { return on_; }
    // Finishes the GPU's work so far and books the time since the last mark to `pass`.
    void mark(const char* pass);
    // Starts a frame's first pass now (after the wait for the frame).
    void startFrame();
    void endFrame();

  private:
    using Clock = std::chrono::steady_clock;
    bool on_ = false;
    Clock::time_point last_;
    std::map<std::string, double> frame_;
    std::map<std::string, std::vector<double>> passes_;
};

}  // namespace eng
