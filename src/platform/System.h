#pragma once
// An engine subsystem with a place in the frame order (physics, tweens, cameras, ...).
namespace eng {

class Scene;
struct RenderList;

class System {
  public:
    virtual ~System() = default;
    virtual void fixedStep(float /*dt*/) {}             // 4. physics, then trigger events
    virtual void afterTimers(float /*dt*/) {}           // 7. tweens
    virtual void beforeDestroys(float /*dt*/) {}        // 8. cameras follow
    virtual void collectRender(RenderList& /*out*/) {}  // 10. render
    virtual void sceneUnloading(Scene& /*scene*/) {}
};

}  // namespace eng
