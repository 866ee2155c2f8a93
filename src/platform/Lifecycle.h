#pragma once
// The engine's lifecycle internals: activation, the hooks of Component.h in their order,
// timers, trigger delivery and deferred destroys. Only the engine's own parts (scene objects,
// components, scenes, the scene manager, physics) and engine tests reach it, through
// lifecycleOf(); game code uses the public calls of SceneObject and Component instead.
#include <vector>

#include "platform/Ref.h"

namespace eng {

class Engine;
class SceneObject;
class Component;
class Collider;

class Lifecycle {
  public:
    explicit Lifecycle(Engine& engine) : engine_(engine) {}
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Brings the object and its children in line with their active flags and the scene's
    // running state, calling onCreate/onEnable or onDisable as they change.
    void refreshActivation(SceneObject& o);
    // After a component's enabled flag changed.
    void refreshComponent(Component& c);
    // Creates and enables a component whose object is active in the hierarchy.
    void activateComponent(Component& c);
    void deliverTrigger(SceneObject& to, Collider& other, bool enter);

    // Destroyed at the end of the frame (frame step 9).
    void queueDestroy(SceneObject& o);
    void queueDestroy(Component& c);
    // The component has sequences or delayed calls to run each frame (step 6).
    void registerTimers(Component& c);

    // Disables every component of the objects, then destroys them all, so that no onDestroy
    // runs while another of them is still enabled. The objects stay in their scene.
    void tearDown(const std::vector<Ref<SceneObject>>& objects);

    // Frame steps 3, 5, 6 and 9.
    void runFirstFrames();
    void runFrameHooks();
    void runTimers();
    void runDestroys();

  private:
    void deactivateComponent(Component& c, bool objectGoing);
    void destroyComponentNow(Component& c);
    void runOnDestroy(Component& c);

    Engine& engine_;
    std::vector<Ref<Component>> firstFrames_;
    std::vector<Ref<Component>> timed_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<size_t> due_;  // runFrameHooks' list, kept for its capacity
};

// The engine's lifecycle, for the engine's own parts.
Lifecycle& lifecycleOf(Engine& engine);

}  // namespace eng
