#pragma once
// Runs every tween once a frame after the sequences (frame step 7), on scaled time, in the
// order they were started: two tweens on the same property both run, and the one started
// later wins because it writes later.
#include <memory>
#include <vector>

#include "platform/Ref.h"
#include "platform/System.h"
#include "platform/tween/Tween.h"

namespace eng {

class Engine;
class SceneObject;

class TweenSystem;

struct TweenState {
    enum class Property { Position, Rotation, Scale };
    TweenSystem* system = nullptr;  // the owner; alive as long as this state is
    Property property = Property::Position;
    Ref<SceneObject> object;  // the tween ends when this goes
    Transform* transform = nullptr;
    TweenOptions options;
    float duration = 0;
    double elapsed = 0;
    int loopsDone = 0;
    bool paused = false;
    bool killed = false;
    glm::vec3 from{0.0f},
        to{0.0f};  // position and scale; relative rotation: Euler start and offset
    glm::quat qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};  // absolute rotation
};

class TweenSystem : public System {
  public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}

    void afterTimers(float dt) override;

    // Takes over a prepared tween; it first moves on the next afterTimers.
    TweenHandle start(std::shared_ptr<TweenState> state);
    // Removes a tween now (handles test false at once).
    void kill(const TweenState& state);
    size_t running() const { return tweens_.size(); }

    // Writes the tween's value for progress t (0..1 of the current loop, before easing).
    static void apply(TweenState& s, float t);

  private:
    Engine& engine_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
    bool updating_ = false;
};

}  // namespace eng
