/*
 * Decides when a suspended coroutine may go on and runs it to its next wait. The awaited object
 * writes its wake condition into the promise, due() tests it and resume() clears it.
 */
#include "platform/Sequence.h"

namespace eng {

bool Sequence::due() const {
    if (done()) return false;
    auto& p = handle_.promise();
    switch (p.until) {
        case promise_type::Until::Nothing:
            return true;
        case promise_type::Until::Time:
            // A small tolerance keeps "wait 1 s" at 60 frames of 1/60 s despite rounding.
            return p.clock && *p.clock + 1e-6 >= p.wakeAt;
        case promise_type::Until::Frame:
            return p.frameCounter && *p.frameCounter >= p.wakeFrame;
        case promise_type::Until::Condition:
            return !p.condition || p.condition();
    }
    return true;
}

void Sequence::resume() {
    if (done()) return;
    auto& p = handle_.promise();
    // Cleared first, because the next co_await inside handle_.resume() sets the new wait here.
    p.until = promise_type::Until::Nothing;
    p.condition = nullptr;
    handle_.resume();
    if (p.error) {
        auto e = std::exchange(p.error, nullptr);
        std::rethrow_exception(e);
    }
}

}  // namespace eng
