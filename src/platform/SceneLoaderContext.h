#pragma once
// What one scene build carries between its steps: the errors found so far, and the
// references and bindings that wait until every object exists.
#include <fmt/format.h>

#include <deque>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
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

// Where a value sits in the scene data ("file: /Obj#Type.shapes[2]"): a chain of pieces on
// the stack, put into words only when a message needs it, since nearly every load has none.
struct Where {
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);
    const Where* outer = nullptr;
    std::string_view sep;  // between the outer part and this one
    std::string_view text;
    size_t index = kNoIndex;  // "[index]" after the text when set

    // The pieces must outlive the result, which points at this one.
    Where then(std::string_view s, std::string_view t, size_t i = kNoIndex) const {
        return {this, s, t, i};
    }
    std::string str() const {
        std::string out;
        out.reserve(96);
        append(out);
        return out;
    }
    void append(std::string& out) const {
        if (outer) outer->append(out);
        out += sep;
        out += text;
        if (index != kNoIndex) fmt::format_to(std::back_inserter(out), "[{}]", index);
    }
};

// An entry of a JSON object, or null (also when `j` is no object). Scene entries have a
// handful of keys, where a walk that compares lengths first beats the map's descent.
inline const json::object_t::value_type* entry(const json& j, std::string_view key) {
    const auto* obj = j.get_ptr<const json::object_t*>();
    if (!obj) return nullptr;
    if (obj->size() > 8) {
        auto it = obj->find(key);
        return it == obj->end() ? nullptr : &*it;
    }
    for (const auto& e : *obj)
        if (e.first == key) return &e;
    return nullptr;
}
inline const json* member(const json& j, std::string_view key) {
    const auto* e = entry(j, key);
    return e ? &e->second : nullptr;
}

// Where a reference or a binding sits, put into words only if it is reported: its reader's
// place (kept once per reader, in Context::places) and the field's name and index.
struct Place {
    size_t reader;
    std::string field;  // a field's name is short enough to be kept inline
    size_t index = Where::kNoIndex;
};

struct PendingRef {
    std::string path;   // as written
    SceneObject* from;  // object holding the field, for relative paths
    Place where;
    RefSlot slot;
};

struct PendingBinding {
    const json* data;  // in the scene's data, a cached prefab or one of the build's copies
    SceneObject* from;
    Place where;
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
    std::deque<json> copies;  // merged prefab instances, kept for the bindings read from them
    const RenderSystem* render = nullptr;  // looked up once, for the material checks
    bool renderLooked = false;
    std::vector<std::string_view> shapeNames;  // the renderer's, gathered at the first shape
    bool shapesLooked = false;
    bool copyEveryInstance = false;  // see SceneLoader::setCopyEveryInstance
    std::vector<std::string> places;  // of the readers that hold references or bindings

    void error(const std::string& where, const std::string& what) {
        errors.push_back(fmt::format("{}: {}", where, what));
    }
    void error(const Place& where, const std::string& what) {
        Where reader{nullptr, {}, places[where.reader]};
        error(reader.then(".", where.field, where.index), what);
    }
    void error(const Where& where, const std::string& what) {
        std::string line = where.str();
        line += ": ";
        line += what;
        errors.push_back(std::move(line));
    }
};

}  // namespace sceneload
}  // namespace eng
