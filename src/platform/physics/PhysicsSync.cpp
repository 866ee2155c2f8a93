// Keeping Box2D in step with the scene: bodies and fixtures follow their transforms before
// each step, and dynamic bodies write their poses back after it.
#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GroundPlane.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace eng {

namespace {
// In metres; smaller half-sizes are raised to this, so a box is at least 1 cm wide.
constexpr float kMinHalfExtent = 0.005f;
// Poses read back from a transform we wrote carry float noise; only more than this is a move.
constexpr float kMoveTolerance = 1e-4f;
constexpr float kShapeTolerance = 1e-5f;

bool close(const b2Vec2& a, const b2Vec2& b, float tol) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol;
}
// The angle difference is wrapped first: 3.14 and -3.14 are about 0.003 apart, not 6.28.
bool close(const PlanePose& a, const PlanePose& b, float tol) {
    return close(a.p, b.p, tol) && std::abs(plane::wrapAngle(a.angle - b.angle)) <= tol;
}
bool same(const ShapeKey& a, const ShapeKey& b) {
    return a.circle == b.circle && a.trigger == b.trigger &&
           close(a.center, b.center, kShapeTolerance) &&
           std::abs(plane::wrapAngle(a.angle - b.angle)) <= kShapeTolerance &&
           close(a.half, b.half, kShapeTolerance);
}
}  // namespace

// Decides whether two fixtures may push each other. Sensors never do, nor do two bodies when one
// sits below the other in the hierarchy, so a rider does not push its carrier.
bool PhysicsSystem::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (a->IsSensor() || b->IsSensor()) return false;
    if (!b2ContactFilter::ShouldCollide(a, b)) return false;
    auto* ba = reinterpret_cast<BodyRec*>(a->GetBody()->GetUserData().pointer);
    auto* bb = reinterpret_cast<BodyRec*>(b->GetBody()->GetUserData().pointer);
    // The static bodies made for colliders without a rigid body carry no record, so no hierarchy
    // test applies to them.
    if (!ba || !bb) return true;
    const Transform& ta = ba->rb->transform();
    const Transform& tb = bb->rb->transform();
    return !ta.isChildOf(tb) && !tb.isChildOf(ta);
}

// Box2D first works out mass, centre and inertia from the shapes, then the result is scaled to the
// component's mass. Shapes worth 4 kg with a mass of 2 give k = 0.5: the inertia halves and the
// centre stays.
void PhysicsSystem::Impl::updateMass(BodyRec& br) {
    br.massDirty = false;
    RigidBody& rb = *br.rb;
    br.mass = rb.mass;
    b2Body* b = br.body;
    if (b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    bool solid = false;
    // Triggers have density 0, so a body that carries nothing else takes the branch without shapes
    // below.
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
            // Contacts that exist were filtered under the old carrier; Refilter makes Box2D ask
            // ShouldCollide again.
            for (b2Fixture* f = br.body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
        }
        owner.bodyChanged(rb);
        PlanePose pose = planePose(rb.transform());
        // The body stays where it was, and is tried again at the next sync.
        if (!plane::finite(pose.p) || !std::isfinite(pose.angle)) continue;
        b2Body* b = br.body;
        // A kinematic body goes where its transform is; a dynamic one only when something
        // other than the physics moved it (a teleport, a tween, a new parent).
        if (b->GetType() == b2_kinematicBody) {
            // No tolerance is needed: pullPoses does not write a kinematic body's pose to its
            // transform, so there is no noise to ignore and even tiny moves count.
            if (!close(pose, {b->GetPosition(), b->GetAngle()}, 0.0f))
                b->SetTransform(pose.p, pose.angle);
        } else if (!close(pose, br.written, kMoveTolerance)) {
            b->SetTransform(pose.p, pose.angle);
        }
        br.written = pose;
    }
}

// Works out the fixture a collider needs. key is its shape in the space of the body it goes on;
// own is the world pose for a static body when there is no rigid body. A bad size is replaced and
// logged, while a pose that is not finite returns false. Both messages share cr.warned, so a
// collider is reported once.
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
        // Written as a negated test so that NaN counts as bad too.
        bad = !(r > 0) || !std::isfinite(r);
        key.half = {r, r};
    } else {
        glm::vec3 size = glm::vec3(1.0f);
        if (cr.box) size = cr.box->size;
        // World z becomes the plane's y: a size of 2 by 4 in x and z at scale 1 gives half-extents
        // 1 and 2.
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
        // Stops short of the body, so m leads into the body's local space. Box2D bodies have no
        // scale, so the body's own is multiplied in afterwards: a centre at x = 1 on a body scaled
        // by 2 lands at x = 2.
        for (const Transform* x = &t; x && x != bodyT; x = x->parent()) {
            m = x->localMatrix() * m;
            q = x->localRotation * q;
        }
        glm::vec3 local = glm::vec3(m * glm::vec4(c.center, 1.0f)) * bodyT->lossyScale();
        key.center = plane::toB2(local);
        key.angle = plane::toB2Angle(plane::yawOf(q));
        own = {};
    } else {
        // The static body carries the whole pose, so a collider that only moves needs a
        // SetTransform and not a new fixture.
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

// Removes the fixture and lets go of the rigid body. keepOwnBody spares the static body when the
// caller is about to put a new fixture on it.
void PhysicsSystem::Impl::detach(ColliderRec& cr, bool keepOwnBody) {
    if (cr.fixture) {
        b2Body* b = cr.fixture->GetBody();
        b->DestroyFixture(cr.fixture);
        cr.fixture = nullptr;
        cr.c->fixture_ = nullptr;
        // rec is asked only while the rigid body's physics_ is set. Losing a shape can shift the
        // centre of mass, so the mass is redone at once.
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

// Spares the work of computeKey by comparing its inputs with those noted in remember, up the
// parent chain to the root. An input added to computeKey must be added to both, or its changes go
// unnoticed.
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
    // A chain that grew fails inside the loop; one that got shorter fails here.
    return i == cr.chain.size();
}

// Must run after cr.attached is set, because that decides which links count with their pose.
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
        // From the body upwards only scale is compared, so a moving body does not force its
        // colliders to be worked out again. For an arm below a car below a root, only the arm's
        // pose counts. Without a body every link's pose does.
        if (cr.attached && t == &cr.attached->transform()) belowBody = false;
        cr.chain.push_back(
            {t, t->localPosition, t->localRotation, t->localScale, !cr.attached || belowBody});
    }
}

// Takes the cheapest way that fits: nothing when the inputs are equal, at most a moved static body
// when the shape and rigid body are the same, otherwise a new fixture.
void PhysicsSystem::Impl::syncCollider(ColliderRec& cr) {
    if (unchanged(cr)) return;
    RigidBody* want = bodyAbove(cr.c->object(), true);
    ShapeKey key;
    PlanePose own;
    if (!computeKey(cr, want, key, own)) {
        // With no fixture left, unchanged stays false, so the collider returns once its pose is
        // finite.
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
    // The static body is kept only if the new fixture will go on it; a collider that gained a
    // rigid body drops it.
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
    // Equal density shares the mass out by area; updateMass then scales the total to the
    // component's mass.
    fd.density = key.trigger ? 0.0f : 1.0f;
    fd.friction = 0.3f;
    fd.restitution = 0.1f;
    // Box2D keeps this address, so the record must not move while the fixture lives.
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
        // A body pose that is not finite is kept out of the scene.
        if (!plane::finite(bp) || !std::isfinite(b->GetAngle())) continue;
        Transform& t = br.rb->transform();
        glm::vec3 pos = t.position();
        t.setPosition({bp.x, pos.y, bp.y});  // height is the scene's, not the physics'
        glm::quat q = t.rotation();
        // Only the difference in yaw is applied, about world up, so any tilt stays. A body at 90
        // degrees with its object at 80 turns the object by 10.
        float turn = plane::wrapAngle(plane::toYaw(b->GetAngle()) - plane::yawOf(q));
        if (turn != 0) t.setRotation(glm::normalize(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * q));
        // Read back from the transform, not copied from the body, so syncBodies compares like with
        // like and does not take rounding for a move.
        br.written = planePose(t);
    }
    // Riders went with their carriers' transforms just now; their bodies follow at once so
    // the overlap pass sees them where they are drawn.
    for (auto& p : bodies) {
        if (!p->carrier) continue;
        PlanePose pose = planePose(p->rb->transform());
        if (plane::finite(pose.p) && std::isfinite(pose.angle))
            p->body->SetTransform(pose.p, pose.angle);
        // Without this, the next syncBodies would take a dynamic rider's trip with its carrier for
        // a move from outside.
        p->written = pose;
    }
}

}  // namespace eng
