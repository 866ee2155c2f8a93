#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace eng {

namespace {

// Float frame times summed in double land a hair either side of the duration; a hair under
// still counts as the end so a 1 s tween is done on frame 60 of 1/60.
bool reached(double elapsed, float duration) {
    return elapsed >= static_cast<double>(duration) - 1e-6 * std::max(1.0f, duration);
}

void nextIncrement(TweenState& s) {
    if (s.property != TweenState::Property::Rotation) {
        glm::vec3 step = s.to - s.from;
        s.from = s.to;
        s.to += step;
    } else if (s.options.relative) {
        s.from += s.to;  // Euler start moves on by the offset
    } else {
        glm::quat step = glm::inverse(s.qFrom) * s.qTo;
        s.qFrom = s.qTo;
        s.qTo = glm::normalize(s.qTo * step);
    }
}

}  // namespace

void TweenSystem::apply(TweenState& s, float t) {
    float e = applyEase(s.options.ease, std::clamp(t, 0.0f, 1.0f));
    Transform& tr = *s.transform;
    switch (s.property) {
        case TweenState::Property::Position:
            tr.localPosition = s.from + (s.to - s.from) * e;
            break;
        case TweenState::Property::Scale:
            tr.localScale = s.from + (s.to - s.from) * e;
            break;
        case TweenState::Property::Rotation:
            if (s.options.relative)
                tr.localRotation = quatFromEulerDegrees(s.from + s.to * e);
            else
                tr.localRotation = glm::normalize(glm::slerp(s.qFrom, s.qTo, e));
            break;
    }
}

TweenHandle TweenSystem::start(std::shared_ptr<TweenState> state) {
    TweenHandle h;
    state->system = this;
    h.state_ = state;
    tweens_.push_back(std::move(state));
    return h;
}

void TweenSystem::kill(const TweenState& state) {
    auto it = std::find_if(tweens_.begin(), tweens_.end(),
                           [&](const auto& p) { return p.get() == &state; });
    if (it == tweens_.end()) return;
    (*it)->killed = true;
    if (!updating_) tweens_.erase(it);
}

void TweenSystem::afterTimers(float dt) {
    updating_ = true;
    // Tweens started during this pass wait for the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenState& s = *tweens_[i];
        if (s.killed) continue;
        if (!s.object) {
            s.killed = true;
            continue;
        }
        if (s.paused || (s.options.forShow && engine_.effectsPaused())) continue;
        s.elapsed += dt;
        const bool yoyo = s.options.loopType == LoopType::Yoyo;
        if (s.duration <= 0) {
            // A zero-length tween jumps to its end; looping it for ever just holds the end.
            apply(s, 1.0f);
            if (s.options.loops >= 0) s.killed = true;
            continue;
        }
        bool finished = false;
        while (reached(s.elapsed, s.duration)) {
            ++s.loopsDone;
            if (s.options.loops >= 0 && s.loopsDone >= std::max(1, s.options.loops)) {
                // The last leg of a yoyo runs backwards when its number is even.
                apply(s, yoyo && s.loopsDone % 2 == 0 ? 0.0f : 1.0f);
                finished = true;
                break;
            }
            s.elapsed = std::max(0.0, s.elapsed - s.duration);
            if (s.options.loopType == LoopType::Incremental) nextIncrement(s);
        }
        if (finished) {
            s.killed = true;
            continue;
        }
        float t = static_cast<float>(s.elapsed / s.duration);
        if (yoyo && s.loopsDone % 2 == 1) t = 1.0f - t;
        apply(s, t);
    }
    updating_ = false;
    std::erase_if(tweens_, [](const auto& p) { return p->killed; });
}

}  // namespace eng
