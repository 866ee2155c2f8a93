/*
 * Records real frame times in a ring of 30 and builds the overlay's text from the engine's state.
 * Times are recorded while the overlay is hidden too, so the average is ready when it opens; the
 * text is built for drawing only while it shows.
 */
#include "app/DebugOverlay.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

// Without a physics system only the text is switched.
void DebugOverlay::setShown(bool on) {
    shown_ = on;
    if (auto* physics = engine_.system<eng::PhysicsSystem>()) physics->drawGizmos = on;
}

// 0 means no frame has been recorded yet; lines() relies on that to avoid dividing by it. Until
// the ring is full, only the filled part counts.
float DebugOverlay::frameMilliseconds() const {
    if (filled_ == 0) return 0.0f;
    float sum = 0;
    for (size_t i = 0; i < filled_; ++i) sum += frames_[i];
    return 1000.0f * sum / static_cast<float>(filled_);
}

void DebugOverlay::beforeDestroys(float) {
    if (engine_.input().toggleOverlay) setShown(!shown_);
    frames_[next_] = engine_.time().unscaledDeltaTime();
    // Once the ring is full, the next slot is the oldest time, which the next frame overwrites.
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
    // Where the followed vehicle is, to tell a bug report's spot.
    if (scene)
        scene->forEach([&](eng::SceneObject& o) {
            // Each active follow camera with a target adds a line. The heading is 0 degrees along
            // +z and 90 along +x.
            auto* cam = o.getComponent<eng::FollowCamera>();
            if (!cam || !cam->isActiveAndEnabled() || !cam->target) return;
            const eng::Transform& t = cam->target->transform();
            auto* vc = cam->target->getComponent<eng::VehicleController>();
            glm::vec3 f = t.forward();
            out.push_back(fmt::format("{} at ({:.0f}, {:.0f}) heading {:.0f}, {:.1f} m/s",
                                      cam->target->name, t.position().x, t.position().z,
                                      glm::degrees(std::atan2(f.x, f.z)), vc ? vc->speed() : 0.0f));
        });
    return out;
}

void DebugOverlay::collectRender(eng::RenderList& out) {
    if (shown_) out.overlayLines = lines();
}

}  // namespace fd
