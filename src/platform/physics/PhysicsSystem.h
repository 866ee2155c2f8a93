#pragma once
// Box2D world in the ground plane. Each fixed step: push poses of kinematic bodies and of
// colliders without a dynamic body from their transforms, step, pull poses of dynamic
// bodies back to their transforms, then deliver the trigger enters and exits queued during
// the step (after checking both sides still exist). Game code never runs inside Box2D.
#include <memory>

#include "platform/System.h"

namespace eng {

class Engine;
class RigidBody;
class Collider;

class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    void fixedStep(float dt) override;
    void sceneUnloading(Scene& scene) override;
    void collectRender(RenderList& out) override;  // trigger boxes when gizmos are on

    bool drawGizmos = false;

    // Used by RigidBody and Collider.
    void addBody(RigidBody& rb);
    void removeBody(RigidBody& rb);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void bodyChanged(RigidBody& rb);  // drag, kinematic, velocity

    struct Impl;

private:
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
