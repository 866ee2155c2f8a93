#pragma once
// What one scene build carries between its steps: the errors found so far, and the
// references and bindings that wait until every object exists.
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Binding.h"
#include "platform/Fields.h"

namespace eng {

class Engine;
class Scene;
class SceneObject;
class RenderSystem;

namespace sceneload {

using nlohmann::json;

struct PendingRef {
    std::string path;   // as written
    SceneObject* from;  // object holding the field, for relative paths
    std::string where;  // "file: /obj: Comp.field"
    RefSlot slot;
};

struct PendingBinding {
    json data;
    SceneObject* from;
    std::string where;
    Binding* out;
};

struct Context {
    Engine& engine;
    Scene& scene;
    std::string file;
    std::vector<std::string> errors;
    std::vector<PendingRef> refs;
    std::vector<PendingBinding> bindings;
    int depth = 0;
    std::vector<std::string> prefabChain;  // prefabs being expanded, outermost first
    const RenderSystem* render = nullptr;   // looked up once, for the material checks
    bool renderLooked = false;

    void error(const std::string& where, const std::string& what) {
        errors.push_back(fmt::format("{}: {}", where, what));
    }
};

}  // namespace sceneload
}  // namespace eng
