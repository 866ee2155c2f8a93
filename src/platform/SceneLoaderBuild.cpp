#include "platform/SceneLoaderBuild.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/SceneLoaderValues.h"
#include "platform/SceneObject.h"

namespace eng {
namespace sceneload {

namespace {

const std::set<std::string> kObjectKeys = {"name",     "tag",    "active",     "position",
                                           "rotation", "scale",  "components", "children",
                                           "prefab",   "repeat", "fields",     "comment"};

// Applies one "fields" entry: "Type" is a component of the prefab's root, "Child/Sub#Type"
// one of a child's. A child that is itself a prefab instance takes the rest of the entry as
// its own override, so that it reaches into that prefab too.
bool overrideFields(json& target, const std::string& key, const json& fields, bool isRoot) {
    if (!fields.is_object()) return false;
    const size_t hash = key.find('#');
    if (!isRoot && target.contains("prefab")) {
        for (auto& [k, v] : fields.items()) target["fields"][key][k] = v;
        return true;
    }
    if (hash == std::string::npos) {
        if (!target.contains("components") || !target["components"].is_array()) return false;
        for (auto& c : target["components"]) {
            if (!c.is_object() || c.value("type", "") != key) continue;
            for (auto& [k, v] : fields.items()) c[k] = v;
            return true;
        }
        return false;
    }
    const size_t slash = std::min(key.find('/'), hash);
    const std::string child = key.substr(0, slash);
    const std::string rest = slash == hash ? key.substr(hash + 1) : key.substr(slash + 1);
    if (!target.contains("children") || !target["children"].is_array()) return false;
    for (auto& c : target["children"])
        if (c.is_object() && c.value("name", "") == child)
            return overrideFields(c, rest, fields, false);
    return false;
}

// Merges a prefab instance: the prefab's root is the base; the instance's own keys win,
// its components and children are added, and "fields" overrides fields of the prefab's
// components by type (or by "Child/Path#Type" for its children's).
bool expandPrefab(SceneLoader& loader, Context& ctx, const json& in, json& out,
                  const std::string& where) {
    std::string name = in["prefab"].is_string() ? in["prefab"].get<std::string>() : "";
    if (name.empty()) {
        ctx.error(where + ".prefab", "expected a prefab name");
        return false;
    }
    std::string why;
    const json* base = loader.prefab(name, &why);
    if (!base) {
        ctx.error(where + ".prefab", why);
        return false;
    }
    out = *base;
    for (auto& [k, v] : in.items()) {
        if (k == "prefab" || k == "components" || k == "children" || k == "fields") continue;
        out[k] = v;
    }
    if (in.contains("components"))
        for (auto& c : in["components"]) out["components"].push_back(c);
    if (in.contains("children"))
        for (auto& c : in["children"]) out["children"].push_back(c);
    if (in.contains("fields")) {
        if (!in["fields"].is_object()) {
            ctx.error(where + ".fields", "expected an object of component type to fields");
            return false;
        }
        for (auto& [key, fields] : in["fields"].items())
            if (!overrideFields(out, key, fields, true))
                ctx.error(where + ".fields." + key, "the prefab has no component of this type");
    }
    return true;
}

// "repeat": {"count": N or [columns, rows], "step": [x, y, z], "stepRow": [x, y, z]}
struct Repeat {
    int cols = 0, rows = 1;
    glm::vec3 step{0}, stepRow{0};
};

bool readRepeat(const json& r, Repeat& out) {
    if (!r.is_object() || !r.contains("count")) return false;
    const json& n = r["count"];
    if (n.is_number_integer()) {
        out.cols = n.get<int>();
    } else if (n.is_array() && n.size() == 2 && n[0].is_number_integer() &&
               n[1].is_number_integer()) {
        out.cols = n[0].get<int>();
        out.rows = n[1].get<int>();
    } else {
        return false;
    }
    if (r.contains("step") && !readVec(r["step"], &out.step.x, 3)) return false;
    if (r.contains("stepRow") && !readVec(r["stepRow"], &out.stepRow.x, 3)) return false;
    return out.cols >= 1 && out.rows >= 1 && static_cast<long long>(out.cols) * out.rows <= 10000;
}

// `at`: where a repeated copy stands, in place of the entry's own "position".
void buildOne(SceneLoader& loader, Context& ctx, const json& in, Transform* parent,
              const std::string& parentPath, const std::string& name,
              const glm::vec3* at = nullptr) {
    std::string path = parentPath + "/" + name;
    std::string where = ctx.file + ": " + path;
    for (auto& [k, v] : in.items())
        if (!kObjectKeys.count(k)) ctx.error(where, fmt::format("unknown key \"{}\"", k));

    SceneObject& obj = ctx.scene.createObject(name, parent);
    if (in.contains("tag")) {
        if (in["tag"].is_string())
            obj.tag = in["tag"].get<std::string>();
        else
            ctx.error(where + ".tag", "expected a string");
    }
    if (in.contains("active")) {
        if (in["active"].is_boolean())
            obj.setActive(in["active"].get<bool>());
        else
            ctx.error(where + ".active", "expected true or false");
    }
    Transform& t = obj.transform();
    if (at)
        t.localPosition = *at;
    else if (in.contains("position") && !readVec(in["position"], &t.localPosition.x, 3))
        ctx.error(where + ".position", "expected [x, y, z]");
    if (in.contains("rotation")) {
        glm::vec3 e;
        if (readVec(in["rotation"], &e.x, 3))
            t.setLocalEulerAngles(e);
        else
            ctx.error(where + ".rotation", "expected Euler angles [x, y, z] in degrees");
    }
    if (in.contains("scale") && !readVec(in["scale"], &t.localScale.x, 3))
        ctx.error(where + ".scale", "expected [x, y, z] or one number");

    if (in.contains("components")) {
        const json& comps = in["components"];
        if (!comps.is_array()) {
            ctx.error(where + ".components", "expected a list");
        } else {
            for (size_t i = 0; i < comps.size(); ++i) {
                const json& c = comps[i];
                std::string cwhere = fmt::format("{}.components[{}]", where, i);
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    ctx.error(cwhere, "expected an object with a \"type\"");
                    continue;
                }
                std::string type = c["type"].get<std::string>();
                const TypeInfo* info = ctx.engine.types().find(type);
                if (!info) {
                    ctx.error(cwhere, fmt::format("unknown component type \"{}\"", type));
                    continue;
                }
                for (const std::string& op : info->delayedCalls)
                    if (!info->findOperation(op))
                        ctx.error(fmt::format("{}#{}", where, type),
                                  fmt::format("asks for \"{}\" later, which {} does not register",
                                              op, type));
                Component& comp = obj.addComponent(*info);
                JsonFieldReader reader(ctx, c, obj, fmt::format("{}#{}", where, type));
                comp.fields(reader);
                if (c.contains("enabled")) {
                    if (c["enabled"].is_boolean())
                        comp.setEnabled(c["enabled"].get<bool>());
                    else
                        ctx.error(cwhere + ".enabled", "expected true or false");
                }
                for (auto& [k, v] : c.items())
                    if (k != "type" && k != "enabled" && k != "comment" && !reader.used(k))
                        ctx.error(fmt::format("{}#{}", where, type),
                                  fmt::format("unknown field \"{}\"", k));
            }
        }
    }
    if (in.contains("children")) {
        if (!in["children"].is_array()) {
            ctx.error(where + ".children", "expected a list");
        } else {
            for (const json& child : in["children"]) buildObject(loader, ctx, child, &t, path);
        }
    }
}

}  // namespace

void buildObject(SceneLoader& loader, Context& ctx, const json& inRaw, Transform* parent,
                 const std::string& parentPath) {
    // Counts this object's level on every way out.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
    } depth(ctx.depth);
    const std::string here = ctx.file + ": " + (parentPath.empty() ? "/" : parentPath);
    if (ctx.depth > 64) {
        ctx.error(here, "objects nest too deeply (a prefab that contains itself?)");
        return;
    }
    if (!inRaw.is_object() || !inRaw.contains("name")) {
        ctx.error(here, "an object without a \"name\"");
        return;
    }
    if (!inRaw["name"].is_string()) {
        ctx.error(fmt::format("{}: {}/{}.name", ctx.file, parentPath, inRaw["name"].dump()),
                  "expected a string");
        return;
    }
    std::string where = ctx.file + ": " + parentPath + "/" + inRaw["name"].get<std::string>();
    json expanded;
    const json* in = &inRaw;
    // Pops this object's prefab off the chain on every way out.
    struct ChainScope {
        std::vector<std::string>* chain = nullptr;
        ~ChainScope() {
            if (chain) chain->pop_back();
        }
    } scope;
    if (inRaw.contains("prefab")) {
        // A prefab inside its own expansion would nest without end: name the loop instead.
        if (inRaw["prefab"].is_string()) {
            std::string prefabName = inRaw["prefab"].get<std::string>();
            auto& chain = ctx.prefabChain;
            if (std::find(chain.begin(), chain.end(), prefabName) != chain.end()) {
                std::string loop;
                for (const auto& p : chain) loop += p + " > ";
                ctx.error(where + ".prefab", fmt::format("prefab \"{}\" includes itself ({}{})",
                                                         prefabName, loop, prefabName));
                return;
            }
        }
        if (!expandPrefab(loader, ctx, inRaw, expanded, where)) return;
        in = &expanded;
        ctx.prefabChain.push_back(inRaw["prefab"].get<std::string>());
        scope.chain = &ctx.prefabChain;
    }
    std::string name = (*in)["name"].get<std::string>();
    if (!in->contains("repeat")) {
        buildOne(loader, ctx, *in, parent, parentPath, name);
        return;
    }
    Repeat r;
    if (!readRepeat((*in)["repeat"], r)) {
        ctx.error(where + ".repeat",
                  "expected {\"count\": N or [columns, rows], \"step\": [x, y, z]} with 1 to 10000 "
                  "copies");
        return;
    }
    glm::vec3 base{0};
    if (in->contains("position")) readVec((*in)["position"], &base.x, 3);
    int index = 0;
    for (int row = 0; row < r.rows; ++row) {
        for (int col = 0; col < r.cols; ++col) {
            glm::vec3 p =
                base + r.step * static_cast<float>(col) + r.stepRow * static_cast<float>(row);
            buildOne(loader, ctx, *in, parent, parentPath, fmt::format("{} ({})", name, index++),
                     &p);
        }
    }
}

}  // namespace sceneload
}  // namespace eng
