/*
 * Keeps two structures in step: objects_, which owns each object, and the tree of plain pointers
 * that starts at roots_. A transform is linked either under its parent or in the roots, and detach
 * undoes whichever holds. Moving between scenes passes ownership through release and adopt, while
 * erase unlinks first and destroys after. The engine is told whenever the structure changes, and
 * activation is refreshed once new links are in place.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Lifecycle.h"

namespace eng {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Children first is not needed: nothing is dereferenced while objects go.
    engine_.structureChanged();
    objects_.clear();
    engine_.structureChanged();
}

SceneObject& Scene::createObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    objects_.push_back(std::move(obj));
    engine_.structureChanged();
    // A parent in another scene needs ownership to move too, so the object first becomes a root
    // here and setParent takes it from there. The reference stays good, since the object itself is
    // on the heap and only its owner changes.
    if (parent && &parent->object().scene() != this) {
        roots_.push_back(&ref.transform_);
        ref.transform_.setParent(parent, false);
    } else if (parent) {
        ref.transform_.parent_ = parent;
        parent->children_.push_back(&ref.transform_);
    } else {
        roots_.push_back(&ref.transform_);
    }
    lifecycleOf(engine_).refreshActivation(ref);
    return ref;
}

SceneObject* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // For "/A/B/C" the root must be named "A" and is asked for "B/C". Roots may share a name, so a
    // failed search under one goes on to the next.
    for (Transform* r : roots_) {
        if (r->object().name != first) continue;
        if (Transform* t = r->find(rest)) return &t->object();
    }
    return nullptr;
}

SceneObject* Scene::findByName(std::string_view name) const {
    SceneObject* hit = nullptr;
    forEach([&](SceneObject& o) {
        // The walk has no early exit, so the test on hit keeps the first match from being replaced
        // by a later one.
        if (!hit && o.name == name) hit = &o;
    });
    return hit;
}

void Scene::detach(Transform& t) {
    engine_.structureChanged();
    if (t.parent_) {
        auto& sib = t.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
        t.parent_ = nullptr;
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &t), roots_.end());
    }
}

std::unique_ptr<SceneObject> Scene::release(SceneObject& o) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const auto& p) { return p.get() == &o; });
    if (it == objects_.end()) return nullptr;
    engine_.structureChanged();
    auto out = std::move(*it);
    objects_.erase(it);
    return out;
}

void Scene::adopt(std::unique_ptr<SceneObject> o) {
    o->scene_ = this;
    objects_.push_back(std::move(o));
    engine_.structureChanged();
}

void Scene::moveSubtreeTo(Transform& root, Scene& target) {
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Only the owner and the scene pointer change; the links between parents and children stay
        // as they are, so the children can still be read after the move.
        if (auto owned = release(t->object())) target.adopt(std::move(owned));
        for (Transform* c : t->children_) stack.push_back(c);
    }
}

void Scene::reparent(Transform& t, Transform* newParent) {
    // Must come before the move: a root is listed in this scene's roots_, and would stay there
    // after its object had gone to the target.
    detach(t);
    Scene& target = newParent ? newParent->object().scene() : *this;
    if (&target != this) moveSubtreeTo(t, target);
    if (newParent) {
        t.parent_ = newParent;
        newParent->children_.push_back(&t);
    } else {
        target.roots_.push_back(&t);
    }
    engine_.structureChanged();
    lifecycleOf(engine_).refreshActivation(t.object());
}

void Scene::erase(SceneObject& o) {
    // Goes over a copy, because each nested erase removes its child from children_ through detach.
    // Children go first, so none is left pointing at a destroyed parent.
    for (Transform* c : std::vector<Transform*>(o.transform_.children_)) erase(c->object());
    detach(o.transform_);
    auto owned = release(o);
    owned.reset();  // components and the object end their lives here
    engine_.structureChanged();
}

}  // namespace eng
