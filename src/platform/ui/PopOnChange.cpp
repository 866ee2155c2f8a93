#include "platform/ui/PopOnChange.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Image.h"

namespace eng {

void PopOnChange::onEnable() {
    if (auto* t = object().getComponent<Text>()) {
        last_ = t->text;  // the text it shows on arrival is no change
        restSize_ = t->fontSize;
    }
    elapsed_ = 1e9f;
}

void PopOnChange::onFrame() {
    auto* t = object().getComponent<Text>();
    if (!t) return;
    if (t->text != last_) {
        last_ = t->text;
        elapsed_ = 0;
    } else if (!popping()) {
        restSize_ = t->fontSize;  // someone else may resize it while it rests
        return;
    }
    elapsed_ = std::min(elapsed_ + engine().time().unscaledDeltaTime(), duration);
    const float k = duration > 0 ? 1.0f - elapsed_ / duration : 0.0f;
    // Quick up, eased down.
    t->fontSize = restSize_ * (1.0f + (scale - 1.0f) * k * k);
    if (elapsed_ >= duration) elapsed_ = 1e9f;
}

void PopOnChange::onDisable() {
    if (auto* t = object().getComponent<Text>(); t && restSize_ > 0) t->fontSize = restSize_;
    elapsed_ = 1e9f;
}

}  // namespace eng
