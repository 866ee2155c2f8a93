/*
 * Enabling rewinds the clock and writes the alpha at once; frames then advance it.
 */
#include "platform/ui/FadeOnShow.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Image.h"

namespace eng {

void FadeOnShow::apply() {
    if (auto* img = object().getComponent<Image>()) {
        float t = std::clamp(progress(), 0.0f, 1.0f);
        img->color.w = from + (to - from) * t;
    }
}

void FadeOnShow::onEnable() {
    elapsed_ = 0;
    apply();
}

void FadeOnShow::onFrame() {
    if (elapsed_ >= duration) return;
    // The cap makes the last write land on `to`, after which the return above leaves the image
    // alone.
    elapsed_ = std::min(duration, elapsed_ + engine().time().deltaTime());
    apply();
    if (elapsed_ >= duration && hideWhenDone) object().setActive(false);
}

}  // namespace eng
