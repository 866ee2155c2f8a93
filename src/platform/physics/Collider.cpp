/*
 * Ties a collider's registration with the physics system to its component lifetime. Enabling
 * registers it; disabling, onDestroy and the destructor can each remove it, and the test of
 * physics_ makes the removal a no-op when it is not registered.
 */
#include "platform/physics/Collider.h"

#include "platform/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace eng {

Collider::~Collider() {
    if (physics_) physics_->removeCollider(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    return PhysicsSystem::bodyAbove(object(), true);
}

void Collider::fields(FieldVisitor& v) {
    v.field("isTrigger", isTrigger);
    v.field("center", center);
}

void Collider::onEnable() {
    if (auto* p = engine().system<PhysicsSystem>()) p->addCollider(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::onDestroy() {
    if (physics_) physics_->removeCollider(*this);
}

void BoxCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v.field("size", size);
}

void CircleCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v.field("radius", radius);
}

}  // namespace eng
