/*
 * Turns the paths gathered during the build into live objects and components, in one pass over
 * ctx.refs and one over ctx.bindings. Both look their path up through resolvePath, so the objects
 * they name must already be in a scene. An entry that fails is reported with its place and the
 * loop goes on, which lets a single load list several mistakes. The fields and JSON that the
 * pending entries point at must still be alive and unmoved when these passes run.
 */
#include "platform/SceneLoaderRefs.h"

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/Value.h"

namespace eng {
namespace sceneload {

namespace {

// Splits at the first '#': "/Door/Hinge#Lock" gives the path "/Door/Hinge" and the type "Lock",
// while "#Lock" alone means a component on `from`. Without a '#', typeName keeps what the caller
// passed, so callers hand in an empty view. On success comp is null unless a type was written.
bool resolvePath(Context& ctx, std::string_view path, SceneObject* from, SceneObject*& obj,
                 Component*& comp, std::string_view& typeName) {
    size_t hash = path.find('#');
    if (hash != std::string_view::npos) {
        typeName = path.substr(hash + 1);
        path = path.substr(0, hash);
    }
    obj = nullptr;
    comp = nullptr;
    if (!path.empty() && path[0] == '/') {
        // The scene being built wins over the persistent one when both hold the path.
        obj = ctx.scene.find(path);
        if (!obj) obj = ctx.engine.persistentScene().find(path);
    } else if (path == "." || path.empty()) {
        obj = from;
    } else if (from) {
        Transform* t = from->transform().find(path);
        obj = t ? &t->object() : nullptr;
    }
    if (!obj) return false;
    if (!typeName.empty()) {
        comp = obj->componentByTypeName(typeName);
        if (!comp) return false;
    }
    return true;
}

// Whole numbers are tested before is_number(), which is true for them too: 3 becomes an int, 3.0 a
// float. Null, arrays and objects return false and leave `out` alone.
bool readArg(const json& j, Value& out) {
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer())
        out = j.get<int>();
    else if (j.is_number())
        out = j.get<float>();
    else if (j.is_string())
        out = j.get<std::string>();
    else
        return false;
    return true;
}

// What a reference field takes, by its registered name: "the field takes a Harvest".
std::string takes(Context& ctx, const RefSlot& slot) {
    if (!slot.wantsComponent) return "the field takes an object";
    const TypeInfo* info = ctx.engine.types().find(slot.type);
    return fmt::format("the field takes a {}", info ? info->name : "component");
}

}  // namespace

void resolveRefs(Context& ctx) {
    for (auto& r : ctx.refs) {
        SceneObject* obj;
        Component* comp;
        std::string_view typeName;
        if (!resolvePath(ctx, r.path, r.from, obj, comp, typeName)) {
            ctx.error(r.where, fmt::format("\"{}\" names nothing in the scene ({})", r.path,
                                           takes(ctx, r.slot)));
            continue;
        }
        // A path without "#Type" can still fill a component field: the first component the slot
        // accepts is taken, in the order of components().
        if (r.slot.wantsComponent && !comp) {
            for (auto& c : obj->components())
                if (r.slot.accepts(c.get())) {
                    comp = c.get();
                    break;
                }
            if (!comp) {
                ctx.error(r.where, fmt::format("\"{}\" has no component of the field's type ({})",
                                               r.path, takes(ctx, r.slot)));
                continue;
            }
        }
        if (!r.slot.set(obj, comp))
            ctx.error(r.where,
                      fmt::format("\"{}\" is of the wrong type ({})", r.path, takes(ctx, r.slot)));
    }
}

void resolveBindings(Context& ctx) {
    for (auto& b : ctx.bindings) {
        const json& d = *b.data;
        const json* target = d.is_object() ? member(d, "target") : nullptr;
        if (!target || !target->is_string()) {
            ctx.error(
                b.where,
                "expected {\"target\": path, \"call\": operation} or \"setActive\"/\"setEnabled\"");
            continue;
        }
        const std::string& path = target->get_ref<const std::string&>();
        SceneObject* obj;
        Component* comp;
        std::string_view typeName;
        if (!resolvePath(ctx, path, b.from, obj, comp, typeName)) {
            ctx.error(b.where, fmt::format("\"{}\" names nothing in the scene", path));
            continue;
        }
        Binding& out = *b.out;
        out.targetPath = path;
        // The actions are tried in a fixed order, so setActive wins over setEnabled, and both win
        // over call, if an entry has more than one. setActive works on the object, so it is the
        // one action that needs no "#Type".
        if (const json* setActive = member(d, "setActive")) {
            if (!setActive->is_boolean()) {
                ctx.error(b.where, "setActive takes true or false");
                continue;
            }
            out.action = Binding::Action::SetActive;
            out.object = Ref<SceneObject>(obj);
            out.flag = setActive->get<bool>();
            continue;
        }
        if (!comp) {
            ctx.error(b.where, fmt::format("\"{}\" must name a component (\"path#Type\")", path));
            continue;
        }
        out.target = Ref<Component>(comp);
        if (const json* setEnabled = member(d, "setEnabled")) {
            if (!setEnabled->is_boolean()) {
                ctx.error(b.where, "setEnabled takes true or false");
                continue;
            }
            out.action = Binding::Action::SetEnabled;
            out.flag = setEnabled->get<bool>();
            continue;
        }
        const json* call = member(d, "call");
        if (!call || !call->is_string()) {
            ctx.error(b.where, "expected \"call\", \"setActive\" or \"setEnabled\"");
            continue;
        }
        out.action = Binding::Action::Call;
        out.operation = call->get<std::string>();
        // Checked against the component's own type, so a misspelt operation is reported at load.
        if (!comp->type().findOperation(out.operation)) {
            ctx.error(b.where,
                      fmt::format("{} has no operation \"{}\"", comp->type().name, out.operation));
            continue;
        }
        // A missing arg is fine and leaves out.arg as it was; one of an unsupported kind is
        // reported.
        if (const json* arg = member(d, "arg"); arg && !readArg(*arg, out.arg))
            ctx.error(b.where, "arg must be a number, bool or string");
    }
}

}  // namespace sceneload
}  // namespace eng
