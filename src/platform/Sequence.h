#pragma once
// Timed sequences: C++20 coroutines owned by the component that starts them.
//   Sequence Loading() { co_await wait(1.0f); Show(); co_await nextFrame(); ... }
// A sequence runs at once up to its first wait, then is resumed by the engine between
// frames (after onFrame) on scaled game time. It ends with its component: when the component
// is destroyed or its object is deactivated. A wait object can be awaited many times.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

class Sequence {
  public:
    struct promise_type {
        enum class Until { Nothing, Time, Frame, Condition };
        const double* clock = nullptr;  // scaled game time
        const long long* frameCounter = nullptr;
        Until until = Until::Nothing;
        double wakeAt = 0;
        long long wakeFrame = 0;
        std::function<bool()> condition;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    // True when the sequence should be resumed now.
    bool due() const;
    // Resumes once; rethrows what the coroutine threw.
    void resume();

  private:
    Handle handle_;
};

// co_await wait(seconds): resumes on the first frame at which that much scaled time passed.
struct Wait {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.until = Sequence::promise_type::Until::Time;
        p.wakeAt = (p.clock ? *p.clock : 0.0) + seconds;
    }
    void await_resume() const noexcept {}
};
inline Wait wait(float seconds) {
    return Wait{seconds};
}

// co_await nextFrame(): resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.until = Sequence::promise_type::Until::Frame;
        p.wakeFrame = (p.frameCounter ? *p.frameCounter : 0) + 1;
    }
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() {
    return {};
}

// co_await waitUntil(pred): resumes on the first frame at which pred() is true.
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(Sequence::Handle h) const {
        auto& p = h.promise();
        p.until = Sequence::promise_type::Until::Condition;
        p.condition = pred;
    }
    void await_resume() const noexcept {}
};
inline WaitUntil waitUntil(std::function<bool()> pred) {
    return WaitUntil{std::move(pred)};
}

}  // namespace eng
