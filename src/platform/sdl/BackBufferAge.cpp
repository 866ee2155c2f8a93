#include "platform/sdl/BackBufferAge.h"

namespace eng {

BackBufferAge::Pixel BackBufferAge::mark(int n) {
    // Far apart from one frame to the next and unlike a cleared or black buffer.
    const auto c = [n](int a, int b) { return static_cast<unsigned char>((a * n + b) % 256); };
    return {c(67, 29), c(151, 83), c(97, 211)};
}

void BackBufferAge::observe(const Pixel& corner) {
    if (!readsCorner()) return;
    int found = 0;
    for (int a = 1; a <= kMarks && found == 0; ++a)
        if (corner == mark(frames_ - a)) found = a;
    // Every read must agree on one age; anything else leaves the buffer undefined.
    if (found == 0 || (votes_ > 0 && found != age_)) {
        age_ = 0;
        watching_ = false;
        return;
    }
    age_ = found;
    if (++votes_ >= kVotes) watching_ = false;
}

void BackBufferAge::frameDone() {
    if (watching_) ++frames_;
}

void BackBufferAge::restart() {
    *this = BackBufferAge{};
}

}  // namespace eng
