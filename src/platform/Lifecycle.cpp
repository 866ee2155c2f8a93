/*
 * Runs the component hooks and keeps the flags that decide when each may run. Activation goes down
 * the object tree, creates and enables components, and queues those not yet started for
 * runFirstFrames; only started ones get onFrame from runFrameHooks. Destroys wait in two lists
 * until runDestroys disables and then destroys what they hold. Hooks can change the very objects
 * being walked, so flags are set before a hook is called, and the loops work with Refs, copied
 * lists and repeated checks.
 */
#include "platform/Lifecycle.h"

#include <algorithm>

#include "platform/Engine.h"

namespace eng {

// ---- activation ---------------------------------------------------------------------------

void Lifecycle::refreshActivation(SceneObject& o) {
    Transform* parent = o.transform_.parent();
    // A root takes its scene's running state where a child takes its parent's result. A child with
    // activeSelf_ set under an inactive parent gets false here, and true once the parent's own
    // refresh reaches it.
    bool desired = o.activeSelf_ && !o.destroyRequested_ &&
                   (parent ? parent->object().activeInHierarchy_ : o.scene_->running_);
    if (desired == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = desired;
    Ref<SceneObject> self(&o);
    // The count is taken before any hook runs, so components added by a hook are not visited here;
    // the second bound covers a list that has shrunk.
    size_t n = o.components_.size();
    for (size_t i = 0; i < n && i < o.components_.size() && self; ++i) {
        Component& c = *o.components_[i];
        if (desired != o.activeInHierarchy_) break;  // a hook changed it back
        if (desired)
            activateComponent(c);
        else
            deactivateComponent(c, true);
    }
    if (!self) return;
    // Walks a copy because hooks in the recursion can change the child list. A child that has
    // since moved to another parent is left alone.
    for (Transform* child : std::vector<Transform*>(o.transform_.children())) {
        Ref<SceneObject> ch(&child->object());
        if (ch && &ch->transform_.parent()->object() == &o) refreshActivation(*ch);
    }
}

void Lifecycle::activateComponent(Component& c) {
    if (c.destroyed_ || !c.object_->activeInHierarchy_) return;
    Ref<Component> self(&c);
    if (!c.created_) {
        c.created_ = true;
        engine_.guarded(c, "onCreate", [&] { c.onCreate(); });
        // onCreate may have removed the component or switched its object off. It then stays
        // created but not enabled, and a later activation goes straight to onEnable.
        if (!self || !c.object_->activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        engine_.guarded(c, "onEnable", [&] { c.onEnable(); });
        // Disabling and enabling again before the first frame queues the component twice;
        // runFirstFrames skips the second entry because started_ is set by then.
        if (self && !c.started_) firstFrames_.push_back(self);
    }
}

void Lifecycle::deactivateComponent(Component& c, bool objectGoing) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        engine_.guarded(c, "onDisable", [&] { c.onDisable(); });
    }
    // Sequences stop when the object goes inactive or the component is destroyed, but keep their
    // place when only the component's enabled flag was cleared.
    if (objectGoing) c.stopAllSequences();
}

void Lifecycle::refreshComponent(Component& c) {
    if (!c.object_->activeInHierarchy_ || c.destroyed_) return;
    if (c.enabled_)
        activateComponent(c);
    else
        deactivateComponent(c, false);
}

void Lifecycle::deliverTrigger(SceneObject& to, Collider& other, bool enter) {
    if (!to.activeInHierarchy_) return;
    Ref<SceneObject> self(&to);
    size_t n = to.components_.size();
    for (size_t i = 0; i < n && self && i < to.components_.size(); ++i) {
        Component& c = *to.components_[i];
        if (c.destroyed_ || !c.enabled_) continue;
        if (enter)
            engine_.guarded(c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
        else
            engine_.guarded(c, "onTriggerExit", [&] { c.onTriggerExit(other); });
    }
}

// ---- destroying ---------------------------------------------------------------------------

void Lifecycle::queueDestroy(SceneObject& o) {
    destroyObjects_.emplace_back(&o);
}
void Lifecycle::queueDestroy(Component& c) {
    destroyComponents_.emplace_back(&c);
}

void Lifecycle::runOnDestroy(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    // A component that was never activated had no onCreate, so it gets no onDestroy either.
    if (c.created_) engine_.guarded(c, "onDestroy", [&] { c.onDestroy(); });
}

void Lifecycle::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    deactivateComponent(c, true);
    runOnDestroy(c);
}

void Lifecycle::tearDown(const std::vector<Ref<SceneObject>>& objects) {
    for (auto& o : objects) {
        if (!o) continue;
        // With this cleared, refreshComponent and activateComponent return at once, so a hook that
        // enables a component here does not wake it.
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) deactivateComponent(*c, true);
    }
    for (auto& o : objects) {
        if (!o) continue;
        for (auto& c : o->components_) runOnDestroy(*c);
    }
}

void Lifecycle::runDestroys() {
    // Hooks can queue further destroys. If onDestroy of one object queues another, that one lands
    // in the emptied list and goes in the next round of this same call.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps) {
            if (!r) continue;
            Component& c = *r;
            destroyComponentNow(c);
            auto& list = c.object_->components_;
            // Looked up only after the hooks have run, since they may have changed the list and
            // any earlier position.
            auto it =
                std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
            if (it != list.end()) {
                (*it)->endLife();
                list.erase(it);
                engine_.structureChanged();
            }
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs) {
            if (!r) continue;
            // The whole subtree is collected before the first hook, so parents and children are
            // all disabled before any of them is destroyed.
            std::vector<Ref<SceneObject>> subtree;
            auto add = [&](SceneObject& x) { subtree.emplace_back(&x); };
            Scene::walk(r->transform_, add);
            tearDown(subtree);
            if (r) r->scene().erase(*r);
        }
    }
}

// ---- frame --------------------------------------------------------------------------------

void Lifecycle::registerTimers(Component& c) {
    timed_.emplace_back(&c);
}

void Lifecycle::runFirstFrames() {
    // Taking the list leaves an empty one for components enabled by onFirstFrame; they wait for
    // the next call.
    auto list = std::move(firstFrames_);
    firstFrames_.clear();
    for (auto& r : list) {
        if (!r || r->started_) continue;
        Component& c = *r;
        if (!c.isActiveAndEnabled()) {
            if (!c.destroyed_) firstFrames_.push_back(r);  // starts once it is enabled again
            continue;
        }
        c.started_ = true;
        engine_.guarded(c, "onFirstFrame", [&] { c.onFirstFrame(); });
    }
}

void Lifecycle::runFrameHooks() {
    // Those running when the pass begins get their frame, in hierarchy order; a hook that
    // shows another component does not give it a frame this time.
    ComponentIndex::Snapshot all = engine_.componentIndex().all();
    due_.clear();
    for (size_t i = 0; i < all->size(); ++i) {
        Component* c = (*all)[i].get();
        if (c && c->started_ && c->isActiveAndEnabled()) due_.push_back(i);
    }
    for (size_t i : due_) {
        Component* c = (*all)[i].get();
        // Checked again because an earlier hook may have hidden it: with A, B and C due, A
        // disabling B leaves frames for A and C only.
        if (!c || !c->isActiveAndEnabled()) continue;
        engine_.guarded(*c, "onFrame", [&] { c->onFrame(); });
    }
}

void Lifecycle::runTimers() {
    // A copy, since a timer that runs may register another component and grow timed_ during the
    // loop.
    auto list = timed_;
    for (auto& r : list) {
        if (r) r->tickTimers();
    }
    std::erase_if(timed_, [](const Ref<Component>& r) {
        if (!r) return true;
        if (r->hasTimers()) return false;
        r.get()->timersRegistered_ = false;
        return true;
    });
}

}  // namespace eng
