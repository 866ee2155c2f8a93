#pragma once
// Box and circle colliders in the ground plane. A collider attaches to the nearest rigid
// body up its parents (or to the static world when there is none) and follows it when
// re-parented. A trigger collider reports enter and exit instead of colliding; enter and
// exit reach the components of both colliders' objects and of their bodies' objects.
#include <glm/glm.hpp>

#include "platform/Component.h"

namespace eng {

class RigidBody;
class PhysicsSystem;

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's local space

    // The rigid body this collider moves with, if any.
    RigidBody* attachedRigidbody() const;

    void fields(FieldVisitor& v) override;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsSystem;
    void* fixture_ = nullptr;           // owned by the physics system
    PhysicsSystem* physics_ = nullptr;  // set while registered
    int slot_ = -1;
};

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};  // x and z are used; scaled by the object's world scale
    void fields(FieldVisitor& v) override;
};

class CircleCollider : public Collider {
  public:
    float radius = 0.5f;  // scaled by the larger of the world x and z scale
    void fields(FieldVisitor& v) override;
};

}  // namespace eng
