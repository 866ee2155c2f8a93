/*
 * While recording, each poll's input is stored with the screen size and the clock's time away; on
 * replay a stored record supplies all three instead of the platform.
 */
#include "app/InputTap.h"

#include "app/RunClock.h"

namespace fd {

void RecordingBackend::pollInput(eng::InputFrame& out) {
    ForwardingBackend::pollInput(out);
    if (realAway_) {
        if (out.toBackground) leftAt_ = std::chrono::steady_clock::now();
        // A return with no departure noted adds no time.
        if (out.toForeground && leftAt_ != std::chrono::steady_clock::time_point{}) {
            clock_.addAway(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - leftAt_).count());
            leftAt_ = {};
        }
    }
    frame.input = out;
    frame.away = clock_.away();
    frame.width = screenWidth();
    frame.height = screenHeight();
}

void ReplayBackend::pollInput(eng::InputFrame& out) {
    eng::InputFrame own;
    ForwardingBackend::pollInput(own);
    quit_ = quit_ || own.quit;
    // With no record set, the input is blank and the clock and screen size stay as they were.
    if (!next_) {
        out = eng::InputFrame{};
        return;
    }
    out = next_->input;
    clock_.setAway(next_->away);
    width_ = next_->width;
    height_ = next_->height;
}

}  // namespace fd
