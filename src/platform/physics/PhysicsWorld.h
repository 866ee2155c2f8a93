#pragma once
// Private to the physics system: the Box2D world and the records that tie bodies and
// fixtures to their components.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/physics/GroundPlane.h"
#include "platform/physics/PhysicsSystem.h"

namespace eng {

class Engine;
class Collider;
class BoxCollider;
class CircleCollider;
class RigidBody;
class SceneObject;
class Transform;

// One level of the hierarchy above a collider as it was when its fixture was last placed.
// Below its body every part of the pose counts; from the body up only the parent and the
// scale do, as the body moving does not move the fixture on it.
struct ChainLink {
    const Transform* t = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    bool poseCounts = true;
};

// A pose in the Box2D plane: position and Box2D angle.
struct PlanePose {
    b2Vec2 p{0.0f, 0.0f};
    float angle = 0.0f;
};

inline PlanePose planePose(const Transform& t) {
    return {plane::toB2(t.position()), plane::toB2Angle(plane::yawOf(t.rotation()))};
}

// Scene data may hold anything; Box2D asserts on what it cannot use.
inline float positiveOr(float v, float fallback) {
    return std::isfinite(v) && v > 0 ? v : fallback;
}
inline float nonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

// What a fixture was built from, in its body's frame.
struct ShapeKey {
    bool circle = false;
    bool trigger = false;
    b2Vec2 center{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 half{0.5f, 0.5f};  // half extents; x is the radius of a circle
};

struct PhysicsSystem::Impl : b2ContactFilter {
    struct BodyRec {
        RigidBody* rb = nullptr;
        b2Body* body = nullptr;
        RigidBody* carrier = nullptr;  // the body this one rides on (it is its child)
        PlanePose written;             // the pose last written to (or read from) the transform
        float mass = -1, drag = -1, angularDrag = -1;  // as last handed to Box2D
        bool massDirty = true;
    };
    struct ColliderRec {
        Collider* c = nullptr;
        BoxCollider* box = nullptr;  // the shape's own fields, looked up once
        CircleCollider* circle = nullptr;
        std::uint64_t id = 0;           // never reused, so pair keys stay unique
        RigidBody* attached = nullptr;  // null: on its own static body
        b2Body* ownBody = nullptr;
        b2Fixture* fixture = nullptr;
        ShapeKey key;
        PlanePose ownPose;
        bool warned = false;
        // What the fixture was built from, to skip colliders that did not change.
        std::vector<ChainLink> chain;
        std::uint64_t bodiesSeen = 0;
        bool trigger = false;
        glm::vec3 center{0.0f}, size{0.0f};
        float radius = 0;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct Pair {
        Ref<Collider> a, b;
    };

    Impl(PhysicsSystem& owner, Engine& engine);
    ~Impl() override;

    // Solid fixtures of a body and the body it rides on never collide; triggers are found by
    // our own overlap pass, so Box2D never makes contacts for them.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    BodyRec& rec(const RigidBody& rb);
    ColliderRec& rec(const Collider& c);
    static ColliderRec* rec(b2Fixture* f) {
        return reinterpret_cast<ColliderRec*>(f->GetUserData().pointer);
    }

    // The nearest enabled body at or above `o` (strictly above without includeSelf).
    RigidBody* bodyAbove(const SceneObject& o, bool includeSelf) const;
    bool unchanged(const ColliderRec& cr) const;
    void remember(ColliderRec& cr);

    void syncBodies();
    void syncCollider(ColliderRec& cr);
    void updateMass(BodyRec& br);
    void pullPoses();
    void detach(ColliderRec& cr, bool keepOwnBody);
    bool computeKey(ColliderRec& cr, RigidBody* attached, ShapeKey& key, PlanePose& own);

    // Trigger pairs touching now, then enters and exits against the last step.
    std::map<PairKey, Pair> findOverlaps();
    void deliver(std::map<PairKey, Pair> now);
    bool registered(const Ref<Collider>& c) const;

    PhysicsSystem& owner;
    Engine& engine;
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::map<PairKey, Pair> pairs;
    std::unordered_map<const SceneObject*, RigidBody*> bodyOn;  // the first body on an object
    std::uint64_t bodiesChanged = 1;                            // bumped when a body comes or goes
    std::uint64_t nextId = 1;
};

}  // namespace eng
