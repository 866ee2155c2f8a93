/*
 * Keeps a Box2D world in step with the scene's rigid bodies and colliders. Each registered
 * component stores a slot into a vector here and its record points back at it, so both sides have
 * to change together. Components register and leave through the add and remove methods, and
 * bodyChanged carries their settings over to Box2D. fixedStep then syncs, steps and delivers
 * trigger events, while collectRender draws trigger shapes from the fixtures as they were last
 * placed.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GroundPlane.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace eng {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

// ---- registration ---------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Engine& engine)
    : engine_(engine), impl_(std::make_unique<Impl>(*this, engine)) {}

// Defined here because the unique_ptr can only delete Impl where PhysicsWorld.h has made it a
// complete type.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem::Impl::Impl(PhysicsSystem& o, Engine& e) : owner(o), engine(e) {
    // The world keeps this pointer, so Impl has to stay at one address; the unique_ptr in
    // PhysicsSystem sees to that.
    world.SetContactFilter(this);
    // A body at rest must still see a trigger that is moved onto it.
    world.SetAllowSleeping(false);
}

PhysicsSystem::Impl::~Impl() {
    // Components may outlive us; they must not call back into a dead world.
    for (auto& b : bodies) {
        b->rb->body_ = nullptr;
        b->rb->physics_ = nullptr;
        b->rb->slot_ = -1;
    }
    for (auto& c : colliders) {
        c->c->fixture_ = nullptr;
        c->c->physics_ = nullptr;
        c->c->slot_ = -1;
    }
}

// Valid only while the body is registered: an unregistered one has slot -1, which the cast would
// turn into a huge index.
PhysicsSystem::Impl::BodyRec& PhysicsSystem::Impl::rec(const RigidBody& rb) {
    return *bodies[static_cast<size_t>(rb.slot_)];
}
PhysicsSystem::Impl::ColliderRec& PhysicsSystem::Impl::rec(const Collider& c) {
    return *colliders[static_cast<size_t>(c.slot_)];
}

// Walks the components of each object on the way up, so it needs no system instance. The Impl
// method of the same name gets its answer from the bodyOn map instead. A body that is not
// registered is passed over and the walk goes on to its parents.
RigidBody* PhysicsSystem::bodyAbove(const SceneObject& o, bool includeSelf) {
    const Transform* t = includeSelf ? &o.transform() : o.transform().parent();
    for (; t; t = t->parent())
        for (auto& c : t->object().components())
            if (auto* rb = componentAs<RigidBody>(c.get()); rb && rb->physics_) return rb;
    return nullptr;
}

RigidBody* PhysicsSystem::Impl::bodyAbove(const SceneObject& o, bool includeSelf) const {
    if (bodyOn.empty()) return nullptr;
    const Transform* t = includeSelf ? &o.transform() : o.transform().parent();
    for (; t; t = t->parent())
        if (auto it = bodyOn.find(&t->object()); it != bodyOn.end()) return it->second;
    return nullptr;
}

void PhysicsSystem::addBody(RigidBody& rb) {
    if (rb.physics_) return;
    auto rec = std::make_unique<Impl::BodyRec>();
    rec->rb = &rb;
    PlanePose pose = planePose(rb.transform());
    // Replaces the whole pose, angle included, because Box2D asserts on values that are not
    // finite. The replaced pose is also what goes into `written` below.
    if (!plane::finite(pose.p) || !std::isfinite(pose.angle)) {
        engine_.log().error("RigidBody on {}: its position is not a number; placed at the origin",
                            rb.object().path());
        pose = {};
    }
    b2BodyDef def;
    def.type = rb.kinematic_ ? b2_kinematicBody : b2_dynamicBody;
    def.position = pose.p;
    def.angle = pose.angle;
    def.allowSleep = false;
    if (!rb.kinematic_) {
        def.linearVelocity = plane::toB2(rb.velocity_);
        def.angularVelocity = plane::toB2Angle(rb.angularVelocity_);
    }
    // The record lives on the heap, so this address stays good when the vector grows or slots are
    // swapped.
    def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
    rec->body = impl_->world.CreateBody(&def);
    rec->written = pose;
    rb.body_ = rec->body;
    rb.physics_ = this;
    rb.slot_ = static_cast<int>(impl_->bodies.size());
    impl_->bodies.push_back(std::move(rec));
    // try_emplace leaves an existing entry alone, so with two bodies on one object the first one
    // keeps the place.
    impl_->bodyOn.try_emplace(&rb.object(), &rb);
    ++impl_->bodiesChanged;
    // Has to come last, as bodyChanged returns early without physics_ and finds the record through
    // slot_. The new record starts with massDirty set and drags of -1, so the default settings
    // count as changed and reach Box2D here.
    bodyChanged(rb);
}

void PhysicsSystem::removeBody(RigidBody& rb) {
    // RigidBody calls this from onDisable, onDestroy and its destructor; after the first call
    // physics_ is null and the rest do nothing.
    if (rb.physics_ != this) return;
    auto& bodies = impl_->bodies;
    size_t slot = static_cast<size_t>(rb.slot_);
    Impl::BodyRec& br = *bodies[slot];
    // Read before the body is destroyed, so that a body switched off and on again goes on at the
    // same speed. One that is not dynamic keeps the values it had stored.
    if (br.body->GetType() == b2_dynamicBody) {
        rb.velocity_ = plane::toWorld(br.body->GetLinearVelocity());
        rb.angularVelocity_ = plane::toYaw(br.body->GetAngularVelocity());
    }
    // Its colliders fall back to the next body up (or the static world) at the next step.
    for (auto& c : impl_->colliders) {
        if (c->attached != &rb) continue;
        // DestroyBody frees the fixtures along with the body, so pointers to them are dropped
        // first.
        c->fixture = nullptr;
        c->c->fixture_ = nullptr;
        c->attached = nullptr;
    }
    for (auto& b : bodies)
        if (b->carrier == &rb) b->carrier = nullptr;
    impl_->world.DestroyBody(br.body);
    // Removal swaps with the last record to avoid shifting the rest. With 4 bodies and slot 1
    // leaving, the body from slot 3 moves to 1 and its slot_ has to follow.
    if (slot + 1 != bodies.size()) {
        std::swap(bodies[slot], bodies.back());
        bodies[slot]->rb->slot_ = static_cast<int>(slot);
    }
    bodies.pop_back();
    rb.body_ = nullptr;
    rb.physics_ = nullptr;
    rb.slot_ = -1;
    ++impl_->bodiesChanged;
    if (auto it = impl_->bodyOn.find(&rb.object());
        it != impl_->bodyOn.end() && it->second == &rb) {
        impl_->bodyOn.erase(it);
        for (auto& b : bodies)  // another body on the same object takes over
            if (&b->rb->object() == &rb.object()) {
                impl_->bodyOn.emplace(&rb.object(), b->rb);
                break;
            }
    }
}

void PhysicsSystem::addCollider(Collider& c) {
    if (c.physics_) return;
    auto rec = std::make_unique<Impl::ColliderRec>();
    rec->c = &c;
    rec->box = dynamic_cast<BoxCollider*>(&c);
    rec->circle = dynamic_cast<CircleCollider*>(&c);
    // Pairs are keyed by this id and not by slot, since slots change hands when a collider is
    // removed.
    rec->id = impl_->nextId++;
    Impl::ColliderRec& cr = *rec;
    c.physics_ = this;
    c.slot_ = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(std::move(rec));
    impl_->syncCollider(cr);
}

void PhysicsSystem::removeCollider(Collider& c) {
    if (c.physics_ != this) return;
    auto& list = impl_->colliders;
    size_t slot = static_cast<size_t>(c.slot_);
    Impl::ColliderRec& cr = *list[slot];
    // Goes first, while the record is still in the list and its fixture can still be taken out of
    // the world.
    impl_->detach(cr, false);
    // Dropping out is silent: no exit for a collider that is switched off while touching.
    std::erase_if(impl_->pairs,
                  [&](const auto& p) { return p.first.first == cr.id || p.first.second == cr.id; });
    if (slot + 1 != list.size()) {
        std::swap(list[slot], list.back());
        list[slot]->c->slot_ = static_cast<int>(slot);
    }
    list.pop_back();
    c.fixture_ = nullptr;
    c.physics_ = nullptr;
    c.slot_ = -1;
}

void PhysicsSystem::bodyChanged(RigidBody& rb) {
    if (rb.physics_ != this) return;
    Impl::BodyRec& br = impl_->rec(rb);
    b2Body* b = br.body;
    // angularDrag and mass are plain public fields without setters, so a change shows only by
    // comparing with the values last handed over.
    if (br.drag != rb.drag_ || br.angularDrag != rb.angularDrag) {
        br.drag = rb.drag_;
        br.angularDrag = rb.angularDrag;
        b->SetLinearDamping(nonNegative(rb.drag_));
        b->SetAngularDamping(nonNegative(rb.angularDrag));
    }
    // A body that rides on a carrier is kinematic whatever its own flag says, as its transform
    // moves it.
    b2BodyType type = rb.kinematic_ || br.carrier ? b2_kinematicBody : b2_dynamicBody;
    if (b->GetType() != type) {
        b->SetType(type);
        // SetType makes Box2D work the mass out again from the fixtures, so ours has to be put
        // back.
        br.massDirty = true;
    }
    // Box2D moves a kinematic body by its velocity, so any speed left from its dynamic time would
    // make it drift.
    if (type == b2_kinematicBody) {
        b->SetLinearVelocity(b2Vec2(0, 0));
        b->SetAngularVelocity(0);
    }
    if (br.mass != rb.mass) br.massDirty = true;
    if (br.massDirty) impl_->updateMass(br);
}

bool PhysicsSystem::overlapping(const Collider& a, const Collider& b) const {
    if (a.physics_ != this || b.physics_ != this) return false;
    auto ia = impl_->colliders[static_cast<size_t>(a.slot_)]->id;
    auto ib = impl_->colliders[static_cast<size_t>(b.slot_)]->id;
    // Keys hold the smaller id first, as in findOverlaps: ids 7 and 3 are looked up as {3, 7}
    // whichever way round they are passed. Two solid colliders give false even when they touch,
    // because only pairs with a trigger are recorded.
    return impl_->pairs.count({std::min(ia, ib), std::max(ia, ib)}) > 0;
}

// ---- the step -------------------------------------------------------------------------------

void PhysicsSystem::fixedStep(float dt) {
    Impl& w = *impl_;
    w.syncBodies();
    for (size_t i = 0; i < w.colliders.size(); ++i) w.syncCollider(*w.colliders[i]);
    w.world.Step(dt, kVelocityIterations, kPositionIterations);
    // Poses go back before delivery, so trigger hooks see the transforms of this step. Delivery
    // comes last because hooks may add or remove bodies and colliders.
    w.pullPoses();
    w.deliver(w.findOverlaps());
}

void PhysicsSystem::sceneUnloading(Scene&) {
    // Nothing to do: every collider and body of the scene leaves through onDisable as the
    // scene is switched off, which drops its pairs without exits.
}

void PhysicsSystem::collectRender(RenderList& out) {
    if (!drawGizmos) return;
    for (auto& p : impl_->colliders) {
        const Impl::ColliderRec& cr = *p;
        if (!cr.fixture || !cr.key.trigger) continue;
        const b2Transform& xf = cr.fixture->GetBody()->GetTransform();
        // The key is in the frame of the fixture's body, so both center and angle are carried into
        // the world by the body's transform.
        b2Vec2 c = b2Mul(xf, cr.key.center);
        float yaw = plane::toYaw(xf.q.GetAngle() + cr.key.angle);
        float y = cr.c->transform().position().y;
        float height = 0.2f;
        if (cr.box)
            height = std::max(0.05f, std::abs(cr.box->size.y * cr.c->transform().lossyScale().y));
        glm::mat4 m = glm::translate(glm::mat4(1.0f), plane::toWorld(c, y));
        m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
        // The key has half extents and the gizmo takes full sizes: a half width of 1.5 gives 3.
        // The matrix scales first, then turns, then moves.
        m = glm::scale(m, glm::vec3(2 * cr.key.half.x, height, 2 * cr.key.half.y));
        out.gizmos.push_back({m, glm::vec4(0.2f, 1.0f, 0.3f, 0.5f)});
    }
}

}  // namespace eng
