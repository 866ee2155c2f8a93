#pragma once
// Box2D world in the ground plane. Each fixed step: push poses of kinematic bodies and of
// colliders without a dynamic body from their transforms, step, pull poses of dynamic
// bodies back to their transforms, then deliver the trigger enters and exits found after
// the step (checking before each delivery that both sides are still there). Game code never
// runs inside Box2D.
// A pair reports when at least one side is a trigger and at least one side belongs to a
// rigid body (dynamic or kinematic); two colliders without any body never report. Turning a
// collider off (or its object, or destroying it) drops its pairs without an exit.
// A body on a child of another body rides with it: it is moved by its transform like a
// kinematic body, and its solid shapes do not collide with its carrier.
#include <memory>

#include "platform/System.h"

namespace eng {

class Engine;
class SceneObject;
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

    // The nearest enabled rigid body at or above `o` (above only, without includeSelf).
    static RigidBody* bodyAbove(const SceneObject& o, bool includeSelf = true);
    // True while the two colliders' trigger pair is touching (as of the last step).
    bool overlapping(const Collider& a, const Collider& b) const;

    struct Impl;

  private:
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
