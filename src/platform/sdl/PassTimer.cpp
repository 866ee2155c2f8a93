/*
 * Gaps between marks add up per pass within a frame; endFrame appends those sums to the histories
 * the destructor reports. Call startFrame, the marks, then endFrame.
 */
#include "platform/sdl/PassTimer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace eng {

PassTimer::PassTimer() {
    const char* v = std::getenv("FD_PASS_TIMES");
    // Unset, empty or starting with 0 means off.
    on_ = v && *v && *v != '0';
}

PassTimer::~PassTimer() {
    if (passes_.empty()) return;
    std::fprintf(stderr, "pass times (median ms over the frames that had the pass):\n");
    for (auto& [name, ms] : passes_) {
        // An even count takes the upper middle: index 2 of 4.
        std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
        std::fprintf(stderr, "  %-24s %7.2f  (%zu frames)\n", name.c_str(), ms[ms.size() / 2],
                     ms.size());
    }
}

void PassTimer::startFrame() {
    if (!on_) return;
    glFinish();
    frame_.clear();
    last_ = Clock::now();
}

void PassTimer::mark(const char* pass) {
    if (!on_) return;
    glFinish();
    const auto now = Clock::now();
    // A pass marked twice in a frame gets the sum.
    frame_[pass] += std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
}

void PassTimer::endFrame() {
    if (!on_) return;
    double total = 0;
    for (auto& [name, ms] : frame_) {
        passes_[name].push_back(ms);
        total += ms;
    }
    // The tilde sorts after letters, so the total prints last; time after the last mark is not in
    // it.
    passes_["~frame"].push_back(total);
}

}  // namespace eng
