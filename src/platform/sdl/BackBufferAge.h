#pragma once
// How many frames old the window's back buffer is when a frame starts: 1 when the swap
// copies (the buffer keeps the frame just shown), 2 or 3 when buffers take turns, 0 when
// unknown or undefined. SDL has no query for it, so it is watched: the first frames leave a
// mark in the corner pixel and the next ones read back which mark they find there.
#include <array>

namespace eng {

class BackBufferAge {
  public:
    using Pixel = std::array<unsigned char, 3>;

    // The mark the n-th watched frame leaves.
    static Pixel mark(int n);

    // While watching, each frame reads the corner before it draws (when readsCorner()) and
    // marks it after drawing whole (markToLeave()).
    bool watching() const { return watching_; }
    bool readsCorner() const { return watching_ && frames_ >= kMarks; }
    Pixel markToLeave() const { return mark(frames_); }
    // The corner as this frame found it; call before frameDone.
    void observe(const Pixel& corner);
    void frameDone();

    // The age to trust; 0 while watching and for good when no age fitted.
    int age() const { return watching_ ? 0 : age_; }

    // The window changed (size, surface): watch again.
    void restart();

    static constexpr int kMarks = 3;  // marks left before the first read: ages 1 to 3

  private:
    static constexpr int kVotes = 3;
    bool watching_ = true;
    int frames_ = 0;
    int votes_ = 0;
    int age_ = 0;
};

}  // namespace eng
