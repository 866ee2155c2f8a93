#pragma once
// The developer's overlay, toggled with F1: frame time, the running scene and its object
// count as text, and every trigger volume as a green gizmo box (drawn by the physics system
// from its own shapes, so what shows is what triggers).
#include <array>
#include <string>
#include <vector>

#include "platform/System.h"

namespace eng {
class Engine;
}

namespace fd {

class DebugOverlay : public eng::System {
  public:
    explicit DebugOverlay(eng::Engine& engine) : engine_(engine) {}

    bool shown() const { return shown_; }
    void setShown(bool on);

    // Average real frame time over the last frames, in milliseconds.
    float frameMilliseconds() const;

    void beforeDestroys(float dt) override;
    void collectRender(eng::RenderList& out) override;

    // The text lines the overlay shows now.
    std::vector<std::string> lines() const;

  private:
    eng::Engine& engine_;
    bool shown_ = false;
    std::array<float, 30> frames_{};  // seconds, a ring
    size_t next_ = 0, filled_ = 0;
};

}  // namespace fd
