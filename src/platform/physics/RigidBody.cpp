/*
 * Gives game code a rigid body whose state lives in Box2D while it is registered and in its own
 * fields otherwise. Enabling registers it with PhysicsSystem, which fills in body_ and physics_
 * and clears them again on removal. Velocity calls therefore look at body_ first, and changes of
 * settings are passed on through bodyChanged.
 */
#include "platform/physics/RigidBody.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/physics/GroundPlane.h"
#include "platform/physics/PhysicsSystem.h"

namespace eng {

namespace {
// The header keeps the body as void* so that its users need not include Box2D.
b2Body* asBody(void* p) {
    return static_cast<b2Body*>(p);
}
}  // namespace

RigidBody::~RigidBody() {
    if (physics_) physics_->removeBody(*this);
}

void RigidBody::setDrag(float d) {
    drag_ = d;
    if (physics_) physics_->bodyChanged(*this);
}

void RigidBody::setKinematic(bool k) {
    kinematic_ = k;
    if (physics_) physics_->bodyChanged(*this);
}

void RigidBody::hold(std::string_view holder, bool on) {
    auto it = std::find(holds_.begin(), holds_.end(), holder);
    // A name is held at most once: holding it twice or releasing one that is not held returns
    // here.
    if (on == (it != holds_.end())) return;
    if (on)
        holds_.emplace_back(holder);
    else
        holds_.erase(it);
    if (physics_) physics_->bodyChanged(*this);
}

glm::vec3 RigidBody::velocity() const {
    return body_ ? plane::toWorld(asBody(body_)->GetLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const glm::vec3& v) {
    // Height is dropped. The copy is kept even with a live body, for when there is none.
    velocity_ = {v.x, 0.0f, v.z};
    if (body_) asBody(body_)->SetLinearVelocity(plane::toB2(v));
}

float RigidBody::angularVelocity() const {
    return body_ ? plane::toYaw(asBody(body_)->GetAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(float w) {
    angularVelocity_ = w;
    if (body_) asBody(body_)->SetAngularVelocity(plane::toB2Angle(w));
}

void RigidBody::addForce(const glm::vec3& f) {
    // Without a body the force is lost, not stored. Box2D clears forces after a step, so a steady
    // push has to be applied for each one.
    if (body_) asBody(body_)->ApplyForceToCenter(plane::toB2(f), true);
}

// The visitor gets the fields themselves, past the setters, so nothing here calls bodyChanged.
void RigidBody::fields(FieldVisitor& v) {
    v.field("mass", mass);
    v.field("drag", drag_);
    v.field("angularDrag", angularDrag);
    v.field("isKinematic", kinematic_);
}

void RigidBody::onEnable() {
    // Without a physics system the body stays unregistered and works from its stored values.
    if (auto* p = engine().system<PhysicsSystem>()) p->addBody(*this);
}

void RigidBody::onDisable() {
    if (physics_) physics_->removeBody(*this);
}

void RigidBody::onDestroy() {
    if (physics_) physics_->removeBody(*this);
}

}  // namespace eng
