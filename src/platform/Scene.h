#pragma once
// A scene owns its scene objects. Hierarchy links inside it are plain pointers that only the
// scene and the transforms change.
#include <memory>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace eng {

class Engine;

class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }

    // Creates an object under parent (a root when null). In a running scene its hooks run
    // as components are added.
    SceneObject& createObject(std::string name, Transform* parent = nullptr);

    // "/A/B/C" or "A/B/C" from the roots; null when nothing has that path.
    SceneObject* find(std::string_view path) const;
    SceneObject* findByName(std::string_view name) const;  // first in hierarchy order
    const std::vector<Transform*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // Visits every object in hierarchy order (parents before children).
    template <class F>
    void forEach(F&& f) const {
        for (Transform* r : std::vector<Transform*>(roots_)) walk(*r, f);
    }

    bool running() const { return running_; }

  private:
    friend class Engine;
    friend class Lifecycle;
    friend class Transform;
    friend class SceneObject;

    template <class F>
    static void walk(Transform& t, F& f) {
        f(t.object());
        for (Transform* c : std::vector<Transform*>(t.children())) walk(*c, f);
    }
    void reparent(Transform& t, Transform* newParent);
    void detach(Transform& t);
    void moveSubtreeTo(Transform& root, Scene& target);
    std::unique_ptr<SceneObject> release(SceneObject& o);
    void adopt(std::unique_ptr<SceneObject> o);
    void erase(SceneObject& o);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    bool running_ = false;  // objects are active in the hierarchy only while running
    std::vector<Transform*> roots_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace eng
