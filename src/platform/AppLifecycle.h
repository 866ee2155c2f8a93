#pragma once
// The app's trips to the background and back, as the platform reports them (a phone's app
// events, a desktop window minimised and restored). Anything may subscribe; the engine
// itself pauses all audio and stops stepping and drawing while the app is away.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class AppLifecycle {
  public:
    // true: the app went to the background; false: it came back.
    using Handler = std::function<void(bool background)>;

    // Unsubscribes when it goes; safe to outlive the lifecycle.
    class Subscription {
      public:
        Subscription() = default;
        Subscription(Subscription&& o) noexcept { *this = std::move(o); }
        Subscription& operator=(Subscription&& o) noexcept {
            reset();
            owner_ = std::move(o.owner_);
            id_ = std::exchange(o.id_, 0);
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }
        void reset();
        explicit operator bool() const { return id_ != 0 && !owner_.expired(); }

      private:
        friend class AppLifecycle;
        std::weak_ptr<std::vector<std::pair<int, Handler>>> owner_;
        int id_ = 0;
    };

    AppLifecycle() : handlers_(std::make_shared<std::vector<std::pair<int, Handler>>>()) {}

    // Handlers run in the order they subscribed.
    [[nodiscard]] Subscription subscribe(Handler h);
    bool inBackground() const { return background_; }
    // Trips so far, for run summaries.
    int trips() const { return trips_; }

    // The engine's side: false when nothing changed (already there).
    bool toBackground();
    bool toForeground();

  private:
    void notify(bool background);

    std::shared_ptr<std::vector<std::pair<int, Handler>>> handlers_;
    int lastId_ = 0;
    bool background_ = false;
    int trips_ = 0;
};

}  // namespace eng
