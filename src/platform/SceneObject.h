#pragma once
// A scene object: name, tag, active flag, transform and components. Its scene owns it;
// others hold Ref<SceneObject>.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace eng {

class Scene;
class Engine;

class SceneObject : public Tracked {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    std::string name;
    std::string tag;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object and its children; hooks run at once.
    void setActive(bool active);

    // Destroys the object and its children at the end of the frame.
    void destroy();
    bool destroyRequested() const { return destroyRequested_; }

    // Moves the object's root to the persistent root, which survives every scene load.
    void markPersistent();
    bool persistent() const;

    // "/Root/Child/This"
    std::string path() const;

    // Adds a registered component type; throws std::logic_error for an unregistered type.
    template <class T>
    T& addComponent() {
        return static_cast<T&>(addComponent(std::type_index(typeid(T))));
    }
    Component& addComponent(std::type_index type);
    Component& addComponent(const TypeInfo& type);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->object().getComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    Component* componentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class Lifecycle;
    friend class Component;

    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        for (auto* child : transform_.children()) child->object().collect(out, includeInactive);
    }

    Scene* scene_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
