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
constexpr float kMinHalfExtent = 0.005f;
// Poses read back from a transform we wrote carry float noise; only more than this is a move.
constexpr float kMoveTolerance = 1e-4f;
constexpr float kShapeTolerance = 1e-5f;

bool close(const b2Vec2& a, const b2Vec2& b, float tol) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol;
}
bool close(const PlanePose& a, const PlanePose& b, float tol) {
    return close(a.p, b.p, tol) && std::abs(plane::wrapAngle(a.angle - b.angle)) <= tol;
}
bool same(const ShapeKey& a, const ShapeKey& b) {
    return a.circle == b.circle && a.trigger == b.trigger &&
           close(a.center, b.center, kShapeTolerance) &&
           std::abs(plane::wrapAngle(a.angle - b.angle)) <= kShapeTolerance &&
           close(a.half, b.half, kShapeTolerance);
}

PlanePose planePose(const Transform& t) {
    return {plane::toB2(t.position()), plane::toB2Angle(plane::yawOf(t.rotation()))};
}

float positiveOr(float v, float fallback) {
    return std::isfinite(v) && v > 0 ? v : fallback;
}
float nonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}
}  // namespace

// ---- registration ---------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Engine& engine)
    : engine_(engine), impl_(std::make_unique<Impl>(*this, engine)) {}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem::Impl::Impl(PhysicsSystem& o, Engine& e) : owner(o), engine(e) {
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

PhysicsSystem::Impl::BodyRec& PhysicsSystem::Impl::rec(const RigidBody& rb) {
    return *bodies[static_cast<size_t>(rb.slot_)];
}
PhysicsSystem::Impl::ColliderRec& PhysicsSystem::Impl::rec(const Collider& c) {
    return *colliders[static_cast<size_t>(c.slot_)];
}

RigidBody* PhysicsSystem::bodyAbove(const SceneObject& o, bool includeSelf) {
    const Transform* t = includeSelf ? &o.transform() : o.transform().parent();
    for (; t; t = t->parent())
        for (auto& c : t->object().components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->physics_) return rb;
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
    def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
    rec->body = impl_->world.CreateBody(&def);
    rec->written = pose;
    rb.body_ = rec->body;
    rb.physics_ = this;
    rb.slot_ = static_cast<int>(impl_->bodies.size());
    impl_->bodies.push_back(std::move(rec));
    impl_->bodyOn.try_emplace(&rb.object(), &rb);
    ++impl_->bodiesChanged;
    bodyChanged(rb);
}

void PhysicsSystem::removeBody(RigidBody& rb) {
    if (rb.physics_ != this) return;
    auto& bodies = impl_->bodies;
    size_t slot = static_cast<size_t>(rb.slot_);
    Impl::BodyRec& br = *bodies[slot];
    if (br.body->GetType() == b2_dynamicBody) {
        rb.velocity_ = plane::toWorld(br.body->GetLinearVelocity());
        rb.angularVelocity_ = plane::toYaw(br.body->GetAngularVelocity());
    }
    // Its colliders fall back to the next body up (or the static world) at the next step.
    for (auto& c : impl_->colliders) {
        if (c->attached != &rb) continue;
        c->fixture = nullptr;
        c->c->fixture_ = nullptr;
        c->attached = nullptr;
    }
    for (auto& b : bodies)
        if (b->carrier == &rb) b->carrier = nullptr;
    impl_->world.DestroyBody(br.body);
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
    if (br.drag != rb.drag_ || br.angularDrag != rb.angularDrag) {
        br.drag = rb.drag_;
        br.angularDrag = rb.angularDrag;
        b->SetLinearDamping(nonNegative(rb.drag_));
        b->SetAngularDamping(nonNegative(rb.angularDrag));
    }
    b2BodyType type = rb.kinematic_ || br.carrier ? b2_kinematicBody : b2_dynamicBody;
    if (b->GetType() != type) {
        b->SetType(type);
        br.massDirty = true;
    }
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
    return impl_->pairs.count({std::min(ia, ib), std::max(ia, ib)}) > 0;
}

// ---- keeping Box2D in step with the transforms ----------------------------------------------

bool PhysicsSystem::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (a->IsSensor() || b->IsSensor()) return false;
    if (!b2ContactFilter::ShouldCollide(a, b)) return false;
    auto* ba = reinterpret_cast<BodyRec*>(a->GetBody()->GetUserData().pointer);
    auto* bb = reinterpret_cast<BodyRec*>(b->GetBody()->GetUserData().pointer);
    if (!ba || !bb) return true;
    const Transform& ta = ba->rb->transform();
    const Transform& tb = bb->rb->transform();
    return !ta.isChildOf(tb) && !tb.isChildOf(ta);
}

void PhysicsSystem::Impl::updateMass(BodyRec& br) {
    br.massDirty = false;
    RigidBody& rb = *br.rb;
    br.mass = rb.mass;
    b2Body* b = br.body;
    if (b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    bool solid = false;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        solid = solid || f->GetDensity() > 0;
    float m = positiveOr(rb.mass, 1.0f);
    b2MassData md;
    b->GetMassData(&md);
    if (solid && md.mass > 0) {
        // The shapes say where the mass sits; the component says how much there is.
        float k = m / md.mass;
        md.mass = m;
        md.I *= k;
    } else {
        md.mass = m;
        md.center.SetZero();
        md.I = 0.5f * m;  // a disc of 1 m radius: something to turn, even without shapes
    }
    b->SetMassData(&md);
}

void PhysicsSystem::Impl::syncBodies() {
    for (auto& p : bodies) {
        BodyRec& br = *p;
        RigidBody& rb = *br.rb;
        RigidBody* carrier = bodyAbove(rb.object(), false);  // the fast lookup
        if (carrier != br.carrier) {
            br.carrier = carrier;
            for (b2Fixture* f = br.body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
        }
        owner.bodyChanged(rb);
        PlanePose pose = planePose(rb.transform());
        if (!plane::finite(pose.p) || !std::isfinite(pose.angle)) continue;
        b2Body* b = br.body;
        // A kinematic body goes where its transform is; a dynamic one only when something
        // other than the physics moved it (a teleport, a tween, a new parent).
        if (b->GetType() == b2_kinematicBody) {
            if (!close(pose, {b->GetPosition(), b->GetAngle()}, 0.0f))
                b->SetTransform(pose.p, pose.angle);
        } else if (!close(pose, br.written, kMoveTolerance)) {
            b->SetTransform(pose.p, pose.angle);
        }
        br.written = pose;
    }
}

bool PhysicsSystem::Impl::computeKey(ColliderRec& cr, RigidBody* attached, ShapeKey& key,
                                     PlanePose& own) {
    Collider& c = *cr.c;
    const Transform& t = c.transform();
    glm::vec3 s = glm::abs(t.lossyScale());
    key.trigger = c.isTrigger;
    bool bad = false;
    if (cr.circle) {
        key.circle = true;
        float r = cr.circle->radius * std::max(s.x, s.z);
        bad = !(r > 0) || !std::isfinite(r);
        key.half = {r, r};
    } else {
        glm::vec3 size = glm::vec3(1.0f);
        if (cr.box) size = cr.box->size;
        key.half = {0.5f * size.x * s.x, 0.5f * size.z * s.z};
        bad = !(key.half.x > 0 && key.half.y > 0) || !std::isfinite(key.half.x) ||
              !std::isfinite(key.half.y);
    }
    if (bad && !cr.warned) {
        cr.warned = true;
        engine.log().error("{} on {}: its size must be a positive number; using {} m",
                           c.type().name, c.object().path(), 2 * kMinHalfExtent);
    }
    auto fix = [](float v) {
        return std::isfinite(v) ? std::max(v, kMinHalfExtent) : kMinHalfExtent;
    };
    key.half = {fix(key.half.x), fix(key.half.y)};

    if (attached) {
        // Through the hierarchy between the collider and its body, so a body far from the
        // origin does not make the fixture jitter.
        const Transform* bodyT = &attached->transform();
        glm::mat4 m(1.0f);
        glm::quat q(1, 0, 0, 0);
        for (const Transform* x = &t; x && x != bodyT; x = x->parent()) {
            m = x->localMatrix() * m;
            q = x->localRotation * q;
        }
        glm::vec3 local = glm::vec3(m * glm::vec4(c.center, 1.0f)) * bodyT->lossyScale();
        key.center = plane::toB2(local);
        key.angle = plane::toB2Angle(plane::yawOf(q));
        own = {};
    } else {
        key.center.SetZero();
        key.angle = 0;
        own = {plane::toB2(t.transformPoint(c.center)),
               plane::toB2Angle(plane::yawOf(t.rotation()))};
    }
    if (plane::finite(key.center) && std::isfinite(key.angle) && plane::finite(own.p) &&
        std::isfinite(own.angle))
        return true;
    if (!cr.warned) {
        cr.warned = true;
        engine.log().error("{} on {}: its position is not a number; it takes no part in physics",
                           c.type().name, c.object().path());
    }
    return false;
}

void PhysicsSystem::Impl::detach(ColliderRec& cr, bool keepOwnBody) {
    if (cr.fixture) {
        b2Body* b = cr.fixture->GetBody();
        b->DestroyFixture(cr.fixture);
        cr.fixture = nullptr;
        cr.c->fixture_ = nullptr;
        if (cr.attached && cr.attached->physics_) {
            BodyRec& br = rec(*cr.attached);
            br.massDirty = true;
            updateMass(br);
        }
    }
    cr.attached = nullptr;
    if (cr.ownBody && !keepOwnBody) {
        world.DestroyBody(cr.ownBody);
        cr.ownBody = nullptr;
    }
}

bool PhysicsSystem::Impl::unchanged(const ColliderRec& cr) const {
    const Collider& c = *cr.c;
    if (!cr.fixture || cr.bodiesSeen != bodiesChanged || cr.trigger != c.isTrigger ||
        cr.center != c.center)
        return false;
    if ((cr.box && cr.box->size != cr.size) || (cr.circle && cr.circle->radius != cr.radius))
        return false;
    size_t i = 0;
    for (const Transform* t = &c.transform(); t; t = t->parent(), ++i) {
        if (i >= cr.chain.size()) return false;
        const ChainLink& l = cr.chain[i];
        if (l.t != t || l.scale != t->localScale) return false;
        if (l.poseCounts && (l.position != t->localPosition || l.rotation != t->localRotation))
            return false;
    }
    return i == cr.chain.size();
}

void PhysicsSystem::Impl::remember(ColliderRec& cr) {
    const Collider& c = *cr.c;
    cr.bodiesSeen = bodiesChanged;
    cr.trigger = c.isTrigger;
    cr.center = c.center;
    if (cr.box) cr.size = cr.box->size;
    if (cr.circle) cr.radius = cr.circle->radius;
    cr.chain.clear();
    bool belowBody = cr.attached != nullptr;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (cr.attached && t == &cr.attached->transform()) belowBody = false;
        cr.chain.push_back(
            {t, t->localPosition, t->localRotation, t->localScale, !cr.attached || belowBody});
    }
}

void PhysicsSystem::Impl::syncCollider(ColliderRec& cr) {
    if (unchanged(cr)) return;
    RigidBody* want = bodyAbove(cr.c->object(), true);
    ShapeKey key;
    PlanePose own;
    if (!computeKey(cr, want, key, own)) {
        detach(cr, false);
        return;
    }
    if (cr.fixture && want == cr.attached && same(key, cr.key)) {
        if (!want && !close(own, cr.ownPose, kShapeTolerance)) {
            cr.ownBody->SetTransform(own.p, own.angle);
            cr.ownPose = own;
        }
        remember(cr);
        return;
    }
    detach(cr, want == nullptr);
    b2Body* body = nullptr;
    if (want) {
        body = rec(*want).body;
    } else {
        if (!cr.ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = own.p;
            def.angle = own.angle;
            cr.ownBody = world.CreateBody(&def);
        } else {
            cr.ownBody->SetTransform(own.p, own.angle);
        }
        body = cr.ownBody;
    }
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fd;
    if (key.circle) {
        circle.m_p = key.center;
        circle.m_radius = key.half.x;
        fd.shape = &circle;
    } else {
        box.SetAsBox(key.half.x, key.half.y, key.center, key.angle);
        fd.shape = &box;
    }
    fd.isSensor = key.trigger;
    fd.density = key.trigger ? 0.0f : 1.0f;
    fd.friction = 0.3f;
    fd.restitution = 0.1f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&cr);
    cr.fixture = body->CreateFixture(&fd);
    cr.c->fixture_ = cr.fixture;
    cr.attached = want;
    cr.key = key;
    cr.ownPose = own;
    remember(cr);
    if (want) {
        BodyRec& br = rec(*want);
        br.massDirty = true;
        updateMass(br);
    }
}

void PhysicsSystem::Impl::pullPoses() {
    for (auto& p : bodies) {
        BodyRec& br = *p;
        b2Body* b = br.body;
        if (b->GetType() != b2_dynamicBody) continue;
        b2Vec2 bp = b->GetPosition();
        if (!plane::finite(bp) || !std::isfinite(b->GetAngle())) continue;
        Transform& t = br.rb->transform();
        glm::vec3 pos = t.position();
        t.setPosition({bp.x, pos.y, bp.y});  // height is the scene's, not the physics'
        glm::quat q = t.rotation();
        float turn = plane::wrapAngle(plane::toYaw(b->GetAngle()) - plane::yawOf(q));
        if (turn != 0) t.setRotation(glm::normalize(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * q));
        br.written = planePose(t);
    }
    // Riders went with their carriers' transforms just now; their bodies follow at once so
    // the overlap pass sees them where they are drawn.
    for (auto& p : bodies) {
        if (!p->carrier) continue;
        PlanePose pose = planePose(p->rb->transform());
        if (plane::finite(pose.p) && std::isfinite(pose.angle))
            p->body->SetTransform(pose.p, pose.angle);
        p->written = pose;
    }
}

// ---- the step -------------------------------------------------------------------------------

void PhysicsSystem::fixedStep(float dt) {
    Impl& w = *impl_;
    w.syncBodies();
    for (size_t i = 0; i < w.colliders.size(); ++i) w.syncCollider(*w.colliders[i]);
    w.world.Step(dt, kVelocityIterations, kPositionIterations);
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
        b2Vec2 c = b2Mul(xf, cr.key.center);
        float yaw = plane::toYaw(xf.q.GetAngle() + cr.key.angle);
        float y = cr.c->transform().position().y;
        float height = 0.2f;
        if (cr.box)
            height = std::max(0.05f, std::abs(cr.box->size.y * cr.c->transform().lossyScale().y));
        glm::mat4 m = glm::translate(glm::mat4(1.0f), plane::toWorld(c, y));
        m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
        m = glm::scale(m, glm::vec3(2 * cr.key.half.x, height, 2 * cr.key.half.y));
        out.gizmos.push_back({m, glm::vec4(0.2f, 1.0f, 0.3f, 0.5f)});
    }
}

}  // namespace eng
