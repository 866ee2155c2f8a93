/*
 * Keeps a list of handlers and a background flag. A call that changes the flag runs the handlers;
 * one that finds it already set that way returns false before reaching them. A Subscription holds
 * its entry's id and only a weak link to the list, so either may go first.
 */
#include "platform/AppLifecycle.h"

#include <algorithm>

namespace eng {

void AppLifecycle::Subscription::reset() {
    if (auto list = owner_.lock()) {
        int id = id_;
        std::erase_if(*list, [id](const auto& e) { return e.first == id; });
    }
    owner_.reset();
    id_ = 0;
}

AppLifecycle::Subscription AppLifecycle::subscribe(Handler h) {
    handlers_->emplace_back(++lastId_, std::move(h));
    Subscription s;
    s.owner_ = handlers_;
    s.id_ = lastId_;
    return s;
}

bool AppLifecycle::toBackground() {
    if (background_) return false;
    background_ = true;
    ++trips_;
    notify(true);
    return true;
}

bool AppLifecycle::toForeground() {
    if (!background_) return false;
    background_ = false;
    notify(false);
    return true;
}

void AppLifecycle::notify(bool background) {
    // A handler may subscribe or unsubscribe others; those changes count from the next trip.
    auto copy = *handlers_;
    // Asks the live list again before each call, so a handler dropped by an earlier one is skipped
    // although the copy still holds it.
    for (auto& [id, h] : copy) {
        bool still = std::any_of(handlers_->begin(), handlers_->end(),
                                 [id = id](const auto& e) { return e.first == id; });
        if (still && h) h(background);
    }
}

}  // namespace eng
