// Trigger enter and exit. Box2D 2.4 makes no contacts between two bodies that are not
// dynamic, so a trigger on a kinematic body (or riding on a vehicle) would never see a
// field piece's static trigger. Instead of its contact listener we run our own overlap pass
// after each step: every fixture of a moving body asks the broad phase for what its box
// touches, and the exact shapes decide. Two colliders that have no rigid body between them
// never report, as neither can move by physics.
#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "platform/Lifecycle.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace eng {

namespace {

template <class F>
class Query : public b2QueryCallback {
  public:
    explicit Query(F f) : f_(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override { return f_(fixture); }

  private:
    F f_;
};

}  // namespace

std::map<PhysicsSystem::Impl::PairKey, PhysicsSystem::Impl::Pair>
PhysicsSystem::Impl::findOverlaps() {
    std::map<PairKey, Pair> now;
    for (auto& p : bodies) {
        b2Body* body = p->body;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            ColliderRec* a = rec(f);
            Query query([&](b2Fixture* o) {
                if (o->GetBody() == body || (!f->IsSensor() && !o->IsSensor())) return true;
                ColliderRec* b = rec(o);
                PairKey key = a->id < b->id ? PairKey{a->id, b->id} : PairKey{b->id, a->id};
                if (now.count(key)) return true;  // found from the other side already
                if (!b2TestOverlap(f->GetShape(), 0, o->GetShape(), 0, body->GetTransform(),
                                   o->GetBody()->GetTransform()))
                    return true;
                Ref<Collider> ra(a->c), rb(b->c);
                now.emplace(key, a->id < b->id ? Pair{ra, rb} : Pair{rb, ra});
                return true;
            });
            world.QueryAABB(&query, f->GetAABB(0));
        }
    }
    return now;
}

bool PhysicsSystem::Impl::registered(const Ref<Collider>& c) const {
    return c && c->physics_ == &owner;
}

void PhysicsSystem::Impl::deliver(std::map<PairKey, Pair> now) {
    struct Event {
        Pair pair;
        bool enter;
    };
    std::vector<Event> events;
    for (auto& [key, pair] : pairs)
        if (!now.count(key)) events.push_back({pair, false});
    for (auto& [key, pair] : now)
        if (!pairs.count(key)) events.push_back({pair, true});
    pairs = std::move(now);

    // Hooks may switch colliders off or move them; each delivery checks both sides again.
    auto side = [&](const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
        if (!registered(self) || !registered(other)) return;
        SceneObject& obj = self->object();
        RigidBody* body = rec(*self).attached;
        Ref<SceneObject> bodyObject(body && &body->object() != &obj ? &body->object() : nullptr);
        lifecycleOf(engine).deliverTrigger(obj, *other, enter);
        if (bodyObject && registered(self) && registered(other))
            lifecycleOf(engine).deliverTrigger(*bodyObject, *other, enter);
    };
    for (Event& e : events) {
        side(e.pair.a, e.pair.b, e.enter);
        side(e.pair.b, e.pair.a, e.enter);
    }
}

}  // namespace eng
