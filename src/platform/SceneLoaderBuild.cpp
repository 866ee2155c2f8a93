#include "platform/SceneLoaderBuild.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/SceneLoaderValues.h"
#include "platform/SceneObject.h"

namespace eng {
namespace sceneload {

namespace {

// Sorted, so that a look-up is a few compares of short strings.
constexpr std::array<std::string_view, 12> kObjectKeys = {
    "active",   "children", "comment", "components", "fields", "name",
    "position", "prefab",   "repeat",  "rotation",   "scale",  "tag"};

bool isObjectKey(std::string_view k) {
    return std::binary_search(kObjectKeys.begin(), kObjectKeys.end(), k);
}

// A list of components or children that may come in two parts: a prefab's, then what its
// instance adds.
struct Parts {
    const json* part[2] = {nullptr, nullptr};

    bool any() const { return part[0] || part[1]; }
    bool lists() const {
        for (const json* p : part)
            if (p && !p->is_array()) return false;
        return true;
    }
};

// An object's entry as the build reads it. A prefab instance is read in two layers, its own
// keys over its prefab's, with the lists of both read one after the other: that reads exactly
// as a merged copy would, and spares copying the prefab for each of the hundreds of trees,
// markers and patches.
class ObjectData {
  public:
    explicit ObjectData(const json& own, const json* prefab = nullptr)
        : own_(&own), prefab_(prefab) {
        if (prefab) {
            components.part[0] = member(*prefab, "components");
            children.part[0] = member(*prefab, "children");
        }
        components.part[1] = member(own, "components");
        children.part[1] = member(own, "children");
    }

    Parts components, children;

    const json* find(std::string_view key) const {
        if (!prefab_) return member(*own_, key);
        if (key != "prefab")
            if (const json* j = member(*own_, key)) return j;
        return member(*prefab_, key);
    }
    // Every key once, in the order of a merged copy's (both layers are sorted maps).
    template <class F>
    void eachKey(F&& f) const {
        if (!prefab_) {
            for (auto it = own_->begin(); it != own_->end(); ++it) f(it.key());
            return;
        }
        auto a = prefab_->begin(), aEnd = prefab_->end();
        auto b = own_->begin(), bEnd = own_->end();
        while (a != aEnd || b != bEnd) {
            if (b != bEnd && b.key() == "prefab") {  // the instance's own name for its prefab
                ++b;
            } else if (b == bEnd || (a != aEnd && a.key() < b.key())) {
                f(a.key());
                ++a;
            } else {
                if (a != aEnd && a.key() == b.key()) ++a;
                f(b.key());
                ++b;
            }
        }
    }

  private:
    const json* own_;
    const json* prefab_;
};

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

// The prefab an instance names, or null with the reason reported.
const json* prefabOf(SceneLoader& loader, Context& ctx, const json& name, const Where& where) {
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
        ctx.error(where.then(".", "prefab"), "expected a prefab name");
        return nullptr;
    }
    std::string why;
    const json* base = loader.prefab(name.get_ref<const std::string&>(), &why);
    if (!base) ctx.error(where.then(".", "prefab"), why);
    return base;
}

// Adds an instance's list to its prefab's. Where one of them is no list, that one is kept,
// for the object to report it as it is built.
void joinList(json& list, const json* extra) {
    if (!extra || !(list.is_null() || list.is_array())) return;
    if (!extra->is_array()) {
        list = *extra;
        return;
    }
    for (const json& e : *extra) list.push_back(e);
}

// Merges a prefab instance: the prefab's root is the base; the instance's own keys win,
// its components and children are added, and "fields" overrides fields of the prefab's
// components by type (or by "Child/Path#Type" for its children's).
bool expandPrefab(Context& ctx, const json& base, const json& in, json& out, const Where& where) {
    out = base;
    for (auto& [k, v] : in.items()) {
        if (k == "prefab" || k == "components" || k == "children" || k == "fields") continue;
        out[k] = v;
    }
    if (const json* comps = member(in, "components")) joinList(out["components"], comps);
    if (const json* children = member(in, "children")) joinList(out["children"], children);
    if (const json* fields = member(in, "fields")) {
        if (!fields->is_object()) {
            ctx.error(where.then(".", "fields"), "expected an object of component type to fields");
            return false;
        }
        for (auto& [key, f] : fields->items())
            if (!overrideFields(out, key, f, true))
                ctx.error(where.then(".fields.", key), "the prefab has no component of this type");
    }
    return true;
}

// Overrides that reach only the root's own components ("Type", no "Child#Type") touch its
// component list alone: that list is copied and overridden, and the rest is read in place.
// False, with nothing reported, when the overrides reach further: the caller merges a copy.
bool overrideComponents(Context& ctx, ObjectData& data, const json& fields, const Where& where) {
    if (!fields.is_object() || !data.components.lists()) return false;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it.key().find('#') != std::string::npos) return false;
    json& holder = ctx.copies.emplace_back(json::object());
    if (data.components.any()) {
        json& list = holder["components"];
        for (const json* p : data.components.part) joinList(list, p);
    }
    for (auto& [key, f] : fields.items())
        if (!overrideFields(holder, key, f, true))
            ctx.error(where.then(".fields.", key), "the prefab has no component of this type");
    data.components = Parts{{member(holder, "components"), nullptr}};
    return true;
}

// "repeat": {"count": N or [columns, rows], "step": [x, y, z], "stepRow": [x, y, z]}
struct Repeat {
    int cols = 0, rows = 1;
    glm::vec3 step{0}, stepRow{0};
};

bool readRepeat(const json& r, Repeat& out) {
    if (!r.is_object()) return false;
    const json* n = member(r, "count");
    if (!n) return false;
    if (n->is_number_integer()) {
        out.cols = n->get<int>();
    } else if (n->is_array() && n->size() == 2 && (*n)[0].is_number_integer() &&
               (*n)[1].is_number_integer()) {
        out.cols = (*n)[0].get<int>();
        out.rows = (*n)[1].get<int>();
    } else {
        return false;
    }
    if (const json* s = member(r, "step"); s && !readVec(*s, &out.step.x, 3)) return false;
    if (const json* s = member(r, "stepRow"); s && !readVec(*s, &out.stepRow.x, 3)) return false;
    return out.cols >= 1 && out.rows >= 1 && static_cast<long long>(out.cols) * out.rows <= 10000;
}

void buildComponent(Context& ctx, const json& c, size_t i, SceneObject& obj, const Where& where) {
    const Where cwhere = where.then(".", "components", i);
    const json* typeName = c.is_object() ? member(c, "type") : nullptr;
    if (!typeName || !typeName->is_string()) {
        ctx.error(cwhere, "expected an object with a \"type\"");
        return;
    }
    const std::string& type = typeName->get_ref<const std::string&>();
    const TypeInfo* info = ctx.engine.types().find(type);
    if (!info) {
        ctx.error(cwhere, fmt::format("unknown component type \"{}\"", type));
        return;
    }
    const Where typed = where.then("#", type);
    for (const std::string& op : info->delayedCalls)
        if (!info->findOperation(op))
            ctx.error(typed,
                      fmt::format("asks for \"{}\" later, which {} does not register", op, type));
    Component& comp = obj.addComponent(*info);
    JsonFieldReader reader(ctx, c, obj, typed);
    comp.fields(reader);
    if (const json* enabled = member(c, "enabled")) {
        if (enabled->is_boolean())
            comp.setEnabled(enabled->get<bool>());
        else
            ctx.error(cwhere.then(".", "enabled"), "expected true or false");
    }
    for (auto it = c.begin(); it != c.end(); ++it) {
        const std::string& k = it.key();
        if (k != "type" && k != "enabled" && k != "comment" && !reader.used(k))
            ctx.error(typed, fmt::format("unknown field \"{}\"", k));
    }
}

// `at`: where a repeated copy stands, in place of the entry's own "position".
void buildOne(SceneLoader& loader, Context& ctx, const ObjectData& in, Transform* parent,
              const Where& parentPath, const std::string& name, const glm::vec3* at = nullptr) {
    const Where where = parentPath.then("/", name);
    in.eachKey([&](const std::string& k) {
        if (!isObjectKey(k)) ctx.error(where, fmt::format("unknown key \"{}\"", k));
    });

    SceneObject& obj = ctx.scene.createObject(name, parent);
    if (const json* tag = in.find("tag")) {
        if (tag->is_string())
            obj.tag = tag->get<std::string>();
        else
            ctx.error(where.then(".", "tag"), "expected a string");
    }
    if (const json* active = in.find("active")) {
        if (active->is_boolean())
            obj.setActive(active->get<bool>());
        else
            ctx.error(where.then(".", "active"), "expected true or false");
    }
    Transform& t = obj.transform();
    if (at) {
        t.localPosition = *at;
    } else if (const json* p = in.find("position"); p && !readVec(*p, &t.localPosition.x, 3)) {
        ctx.error(where.then(".", "position"), "expected [x, y, z]");
    }
    if (const json* r = in.find("rotation")) {
        glm::vec3 e;
        if (readVec(*r, &e.x, 3))
            t.setLocalEulerAngles(e);
        else
            ctx.error(where.then(".", "rotation"), "expected Euler angles [x, y, z] in degrees");
    }
    if (const json* s = in.find("scale"); s && !readVec(*s, &t.localScale.x, 3))
        ctx.error(where.then(".", "scale"), "expected [x, y, z] or one number");

    if (in.components.any()) {
        if (!in.components.lists()) {
            ctx.error(where.then(".", "components"), "expected a list");
        } else {
            size_t i = 0;
            for (const json* p : in.components.part)
                if (p)
                    for (const json& c : *p) buildComponent(ctx, c, i++, obj, where);
        }
    }
    if (in.children.any()) {
        if (!in.children.lists()) {
            ctx.error(where.then(".", "children"), "expected a list");
        } else {
            for (const json* p : in.children.part)
                if (p)
                    for (const json& child : *p) buildObject(loader, ctx, child, &t, where);
        }
    }
}

}  // namespace

void buildObject(SceneLoader& loader, Context& ctx, const json& inRaw, Transform* parent,
                 const Where& parentPath) {
    // Counts this object's level on every way out.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
    } depth(ctx.depth);
    const Where here = parent ? parentPath : parentPath.then("", "/");
    if (ctx.depth > 64) {
        ctx.error(here, "objects nest too deeply (a prefab that contains itself?)");
        return;
    }
    const json* nameJson = inRaw.is_object() ? member(inRaw, "name") : nullptr;
    if (!nameJson) {
        ctx.error(here, "an object without a \"name\"");
        return;
    }
    if (!nameJson->is_string()) {
        ctx.error(parentPath.then("/", nameJson->dump()).then("", ".name"), "expected a string");
        return;
    }
    const std::string& name = nameJson->get_ref<const std::string&>();
    const Where where = parentPath.then("/", name);
    ObjectData in(inRaw);
    // Pops this object's prefab off the chain on every way out.
    struct ChainScope {
        std::vector<std::string>* chain = nullptr;
        ~ChainScope() {
            if (chain) chain->pop_back();
        }
    } scope;
    if (const json* prefabName = member(inRaw, "prefab")) {
        // A prefab inside its own expansion would nest without end: name the loop instead.
        if (prefabName->is_string()) {
            const std::string& p = prefabName->get_ref<const std::string&>();
            auto& chain = ctx.prefabChain;
            if (std::find(chain.begin(), chain.end(), p) != chain.end()) {
                std::string loop;
                for (const auto& c : chain) loop += c + " > ";
                ctx.error(where.then(".", "prefab"),
                          fmt::format("prefab \"{}\" includes itself ({}{})", p, loop, p));
                return;
            }
        }
        const json* base = prefabOf(loader, ctx, *prefabName, where);
        if (!base) return;
        in = ObjectData(inRaw, base);
        const json* fields = member(inRaw, "fields");
        const bool read =
            !ctx.copyEveryInstance && (!fields || overrideComponents(ctx, in, *fields, where));
        if (!read) {
            json& expanded = ctx.copies.emplace_back();
            if (!expandPrefab(ctx, *base, inRaw, expanded, where)) return;
            in = ObjectData(expanded);
        }
        ctx.prefabChain.push_back(prefabName->get<std::string>());
        scope.chain = &ctx.prefabChain;
    }
    const json* repeat = in.find("repeat");
    if (!repeat) {
        buildOne(loader, ctx, in, parent, parentPath, name);
        return;
    }
    Repeat r;
    if (!readRepeat(*repeat, r)) {
        ctx.error(where.then(".", "repeat"),
                  "expected {\"count\": N or [columns, rows], \"step\": [x, y, z]} with 1 to 10000 "
                  "copies");
        return;
    }
    glm::vec3 base{0};
    if (const json* p = in.find("position")) readVec(*p, &base.x, 3);
    int index = 0;
    for (int row = 0; row < r.rows; ++row) {
        for (int col = 0; col < r.cols; ++col) {
            glm::vec3 p =
                base + r.step * static_cast<float>(col) + r.stepRow * static_cast<float>(row);
            buildOne(loader, ctx, in, parent, parentPath, fmt::format("{} ({})", name, index++),
                     &p);
        }
    }
}

}  // namespace sceneload
}  // namespace eng
