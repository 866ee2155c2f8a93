/*
 * Runs the life of a scene object: switching it on and off, queueing its end, moving its tree to
 * the persistent scene and adding components. Questions about the hierarchy follow the parent
 * links of transform_, while activation and queued destruction are handed to the engine's
 * Lifecycle.
 */
#include "platform/SceneObject.h"

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Lifecycle.h"
#include "platform/Scene.h"

namespace eng {

SceneObject::SceneObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() {
    endLife();
    // All components end their life before the first is freed, so no component's destructor runs
    // while a sibling's life is still open.
    for (auto& c : components_) c->endLife();
    components_.clear();
}

Engine& SceneObject::engine() const {
    return scene_->engine();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    lifecycleOf(engine()).refreshActivation(*this);
}

void SceneObject::destroy() {
    if (destroyRequested_) return;
    destroyRequested_ = true;
    lifecycleOf(engine()).queueDestroy(*this);
}

void SceneObject::markPersistent() {
    Transform* root = &transform_;
    while (root->parent()) root = root->parent();
    Scene& from = root->object().scene();
    Scene& to = engine().persistentScene();
    // Stopping here also keeps a root that is already persistent from being listed in roots_
    // twice.
    if (&from == &to) return;
    from.detach(*root);
    from.moveSubtreeTo(*root, to);
    to.roots_.push_back(root);
    engine().structureChanged();
}

bool SceneObject::persistent() const {
    return scene_ == &engine().persistentScene();
}

std::string SceneObject::path() const {
    std::string p;
    for (const Transform* t = &transform_; t; t = t->parent()) p = "/" + t->object().name + p;
    return p;
}

Component& SceneObject::addComponent(std::type_index type) {
    const TypeInfo* info = engine().types().find(type);
    if (!info) throw std::logic_error(std::string("component type not registered: ") + type.name());
    return addComponent(*info);
}

Component& SceneObject::addComponent(const TypeInfo& type) {
    auto c = type.create();
    c->object_ = this;
    c->type_ = &type;
    // The reference is taken before c is moved from. The component is linked and listed before it
    // is activated, so activation already finds it on its object.
    Component& ref = *c;
    c->exactType_ = std::type_index(typeid(ref)) == type.cppType;
    components_.push_back(std::move(c));
    engine().structureChanged();
    if (activeInHierarchy_) lifecycleOf(engine()).activateComponent(ref);
    return ref;
}

Component* SceneObject::componentByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->destroyed_ && c->type().name == typeName) return c.get();
    return nullptr;
}

}  // namespace eng
