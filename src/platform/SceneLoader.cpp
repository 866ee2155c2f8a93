/*
 * Turns a scene document into objects in two passes: buildObject creates the tree, fetching
 * prefabs through the cache here, and then references and bindings are resolved against it.
 * Problems gather in one context that both passes share, and its error list is the result.
 */
#include "platform/SceneLoader.h"

#include <fmt/format.h>

#include <fstream>

#include "platform/Engine.h"
#include "platform/SceneLoaderBuild.h"
#include "platform/SceneLoaderRefs.h"

namespace eng {

using nlohmann::json;
using sceneload::Context;

const json* SceneLoader::prefab(const std::string& name, std::string* why) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return &it->second;
    // Keeps the path under the prefabs folder: a name with a leading slash would replace the whole
    // path when joined to it.
    if (name.find("..") != std::string::npos || name.find('/') == 0) {
        if (why) *why = fmt::format("bad prefab name \"{}\"", name);
        return nullptr;
    }
    auto file = engine_.assetsDir() / "prefabs" / (name + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (why) *why = fmt::format("no prefab \"{}\" ({})", name, file.string());
        return nullptr;
    }
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("name")) {
        if (why) *why = fmt::format("prefab \"{}\" is not a JSON object with a \"name\"", name);
        return nullptr;
    }
    // Map nodes do not move, so pointers handed out earlier outlast later insertions. Failures are
    // not cached, and the file is tried again next time.
    return &(prefabs_[name] = std::move(j));
}

std::vector<std::string> SceneLoader::build(const json& doc, Scene& scene,
                                            const std::string& file) {
    Context ctx{engine_, scene, file, {}, {}, {}, 0, {}, {}, nullptr, false, {}, false, false, {}};
    ctx.copyEveryInstance = copyEveryInstance_;
    // The checks run in this order because indexing a const object by a missing key is undefined.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.error(file, "expected {\"objects\": [...]}");
        return ctx.errors;
    }
    for (auto& [k, v] : doc.items())
        if (k != "objects" && k != "comment") ctx.error(file, fmt::format("unknown key \"{}\"", k));
    const sceneload::Where inFile{nullptr, {}, file};
    const sceneload::Where top = inFile.then(": ", {});
    for (const json& o : doc["objects"]) buildObject(*this, ctx, o, nullptr, top);
    resolveRefs(ctx);
    resolveBindings(ctx);
    return ctx.errors;
}

}  // namespace eng
