#pragma once
// Builds scene objects from scene data (JSON). See docs/scene-data.md for the format.
// Bad data never crashes: every problem is reported as "file: /object/path: field: what",
// and a scene with any problem is refused as a whole.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class Engine;
class Scene;
class Transform;

class SceneLoader {
  public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    // Builds every object of `doc` into `scene`. Returns the problems found; empty means
    // the scene is sound. References are resolved after all objects exist.
    std::vector<std::string> build(const nlohmann::json& doc, Scene& scene,
                                   const std::string& file);

    // Reads a prefab from assets/prefabs/NAME.json (cached). Null with a reason when bad.
    const nlohmann::json* prefab(const std::string& name, std::string* why);

    // An instance that sets only plain keys (name, position, tag...) is read over its prefab
    // without a copy. On, every instance is built from a merged copy of its prefab instead:
    // slower, and the scene built must be the same, which is what the switch is for.
    void setCopyEveryInstance(bool on) { copyEveryInstance_ = on; }

  private:
    Engine& engine_;
    bool copyEveryInstance_ = false;
    std::map<std::string, nlohmann::json> prefabs_;
};

}  // namespace eng
