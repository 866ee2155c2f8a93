#include "app/DebugOverlay.h"

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace fd {

void DebugOverlay::setShown(bool on) {
    shown_ = on;
    if (auto* physics = engine_.system<eng::PhysicsSystem>()) physics->drawGizmos = on;
}

float DebugOverlay::frameMilliseconds() const {
    if (filled_ == 0) return 0.0f;
    float sum = 0;
    for (size_t i = 0; i < filled_; ++i) sum += frames_[i];
    return 1000.0f * sum / static_cast<float>(filled_);
}

void DebugOverlay::beforeDestroys(float) {
    if (engine_.input().toggleOverlay) setShown(!shown_);
    frames_[next_] = engine_.time().unscaledDeltaTime();
    next_ = (next_ + 1) % frames_.size();
    filled_ = std::min(filled_ + 1, frames_.size());
}

std::vector<std::string> DebugOverlay::lines() const {
    const float ms = frameMilliseconds();
    std::vector<std::string> out;
    out.push_back(ms > 0 ? fmt::format("frame {:.1f} ms ({:.0f} fps)", ms, 1000.0f / ms)
                         : std::string("frame -"));
    const eng::Scene* scene = engine_.activeScene();
    out.push_back(fmt::format("scene {}", scene ? scene->name() : std::string("(none)")));
    out.push_back(fmt::format("objects {} (+{} persistent)", scene ? scene->objectCount() : 0,
                              engine_.persistentScene().objectCount()));
    out.push_back(fmt::format("time {:.1f} s, scale {:.2f}", engine_.time().time(),
                              engine_.time().timeScale()));
    return out;
}

void DebugOverlay::collectRender(eng::RenderList& out) {
    if (shown_) out.overlayLines = lines();
}

}  // namespace fd
