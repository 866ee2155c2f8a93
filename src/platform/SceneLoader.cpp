#include "platform/SceneLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "platform/Color.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/render/RenderSystem.h"

namespace eng {

using nlohmann::json;

namespace {

struct PendingRef {
  std::string path;  // as written
  SceneObject *from; // object holding the field, for relative paths
  std::string where; // "file: /obj: Comp.field"
  RefSlot slot;
};

struct PendingBinding {
  json data;
  SceneObject *from;
  std::string where;
  Binding *out;
};

struct Context {
  Engine &engine;
  Scene &scene;
  std::string file;
  std::vector<std::string> errors;
  std::vector<PendingRef> refs;
  std::vector<PendingBinding> bindings;
  int depth = 0;
  std::vector<std::string>
      prefabChain; // prefabs being expanded, outermost first

  void error(const std::string &where, const std::string &what) {
    errors.push_back(fmt::format("{}: {}", where, what));
  }
};

bool readFloat(const json &j, float &out) {
  if (!j.is_number())
    return false;
  out = j.get<float>();
  return true;
}

bool readVec(const json &j, float *out, int n) {
  if (j.is_number() && n >= 3) { // uniform scale shorthand
    for (int i = 0; i < n; ++i)
      out[i] = j.get<float>();
    return true;
  }
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    return false;
  for (int i = 0; i < n; ++i)
    if (!readFloat(j[i], out[i]))
      return false;
  return true;
}

// Reads one component's fields from its JSON entry; remembers which keys it
// used.
class JsonFieldReader : public FieldVisitor {
public:
  JsonFieldReader(Context &ctx, const json &data, SceneObject &obj,
                  std::string where)
      : ctx_(ctx), data_(data), obj_(obj), where_(std::move(where)) {}

  std::set<std::string> used;

  void field(std::string_view name, int &v) override {
    if (auto *j = take(name)) {
      if (j->is_number_integer())
        v = j->get<int>();
      else
        bad(name, "expected a whole number");
    }
  }
  void field(std::string_view name, float &v) override {
    if (auto *j = take(name))
      if (!readFloat(*j, v))
        bad(name, "expected a number");
  }
  void field(std::string_view name, bool &v) override {
    if (auto *j = take(name)) {
      if (j->is_boolean())
        v = j->get<bool>();
      else
        bad(name, "expected true or false");
    }
  }
  void field(std::string_view name, std::string &v) override {
    if (auto *j = take(name)) {
      if (j->is_string())
        v = j->get<std::string>();
      else
        bad(name, "expected a string");
    }
  }
  void field(std::string_view name, glm::vec2 &v) override {
    vec(name, &v.x, 2);
  }
  void field(std::string_view name, glm::vec3 &v) override {
    vec(name, &v.x, 3);
  }
  void field(std::string_view name, glm::vec4 &v) override {
    if (auto *j = take(name))
      if (!parseColor(*j, v))
        bad(name, "expected a colour \"#rrggbb[aa]\" or [r, g, b, a]");
  }
  void field(std::string_view name, AudioClip &v) override {
    named(name, v.name);
  }
  void field(std::string_view name, Sprite &v) override { named(name, v.name); }
  void field(std::string_view name, std::vector<int> &v) override {
    list(name, v, &JsonFieldReader::toInt);
  }
  void field(std::string_view name, std::vector<float> &v) override {
    list(name, v, &JsonFieldReader::toFloat);
  }
  void field(std::string_view name, std::vector<std::string> &v) override {
    list(name, v, &JsonFieldReader::toString);
  }
  void field(std::string_view name, std::vector<glm::vec3> &v) override {
    list(name, v, &JsonFieldReader::toVec3);
  }
  void field(std::string_view name, std::vector<Sprite> &v) override {
    list(name, v, &JsonFieldReader::toSprite);
  }
  void field(std::string_view name, Material &v) override {
    if (!take(name))
      return;
    named(name, v.name);
    checkMaterial(name, v);
  }
  void field(std::string_view name, std::vector<Material> &v) override {
    if (!take(name))
      return;
    list(name, v, &JsonFieldReader::toMaterial);
    for (const Material &m : v)
      checkMaterial(name, m);
  }
  void choiceField(std::string_view name, int &index,
                   std::span<const std::string_view> names) override {
    auto *j = take(name);
    if (!j)
      return;
    for (size_t i = 0; j->is_string() && i < names.size(); ++i)
      if (names[i] == j->get_ref<const std::string &>()) {
        index = static_cast<int>(i);
        return;
      }
    std::string all;
    for (auto n : names)
      all += (all.empty() ? "" : ", ") + std::string(n);
    bad(name, fmt::format("{} is not one of {}", j->dump(), all));
  }
  void
  recordListField(std::string_view name, std::function<void(size_t)> resize,
                  std::function<size_t()>,
                  std::function<void(size_t, FieldVisitor &)> visit) override {
    auto *j = take(name);
    if (!j)
      return;
    if (!j->is_array())
      return bad(name, "expected a list of records");
    resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
      const std::string at = fmt::format("{}.{}[{}]", where_, name, i);
      const json &e = (*j)[i];
      if (!e.is_object()) {
        ctx_.error(at, "expected a record {...}");
        continue;
      }
      JsonFieldReader member(ctx_, e, obj_, at);
      visit(i, member);
      for (const auto &r : member.required_)
        if (!e.contains(r))
          ctx_.error(at, fmt::format("missing member \"{}\"", r));
      for (auto &[k, v] : e.items())
        if (k != "comment" && !member.used.count(k))
          ctx_.error(at, fmt::format("unknown member \"{}\"", k));
    }
  }
  void required(std::string_view name) override {
    required_.emplace_back(name);
  }
  void field(std::string_view name, std::vector<Binding> &v) override {
    auto *j = take(name);
    if (!j)
      return;
    if (!j->is_array())
      return bad(name, "expected a list of bindings");
    v.resize(j->size());
    for (size_t i = 0; i < j->size(); ++i)
      ctx_.bindings.push_back(
          {(*j)[i], &obj_, fmt::format("{}.{}[{}]", where_, name, i), &v[i]});
  }
  void refField(std::string_view name, RefSlot slot) override {
    auto *j = take(name);
    if (!j || j->is_null())
      return;
    if (!j->is_string())
      return bad(name,
                 "expected a path such as \"/Root/Child\" or \"/Root#Type\"");
    ctx_.refs.push_back({j->get<std::string>(), &obj_,
                         fmt::format("{}.{}", where_, name), std::move(slot)});
  }
  void refListField(std::string_view name, std::function<void(size_t)> resize,
                    std::function<RefSlot(size_t)> at,
                    std::function<size_t()>) override {
    auto *j = take(name);
    if (!j)
      return;
    if (!j->is_array())
      return bad(name, "expected a list of paths");
    resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
      const json &e = (*j)[i];
      if (e.is_null())
        continue;
      if (!e.is_string()) {
        bad(name, fmt::format("entry {} is not a path", i));
        continue;
      }
      ctx_.refs.push_back({e.get<std::string>(), &obj_,
                           fmt::format("{}.{}[{}]", where_, name, i), at(i)});
    }
  }

private:
  const json *take(std::string_view name) {
    std::string key(name);
    auto it = data_.find(key);
    if (it == data_.end())
      return nullptr;
    used.insert(key);
    return &*it;
  }
  void bad(std::string_view name, const std::string &what) {
    ctx_.error(fmt::format("{}.{}", where_, name), what);
  }
  void vec(std::string_view name, float *out, int n) {
    if (auto *j = take(name))
      if (!readVec(*j, out, n))
        bad(name, fmt::format("expected {} numbers", n));
  }
  // A material must be one that assets/materials.json defines well.
  void checkMaterial(std::string_view name, const Material &m) {
    auto *render = ctx_.engine.system<RenderSystem>();
    if (m && render && !render->hasMaterial(m.name))
      bad(name, fmt::format("no material \"{}\" in materials.json", m.name));
  }
  void named(std::string_view name, std::string &out) {
    if (auto *j = take(name)) {
      if (j->is_null())
        out.clear();
      else if (j->is_string())
        out = j->get<std::string>();
      else
        bad(name, "expected a name");
    }
  }
  static bool toInt(const json &j, int &o) {
    return j.is_number_integer() ? (o = j.get<int>(), true) : false;
  }
  static bool toFloat(const json &j, float &o) { return readFloat(j, o); }
  static bool toString(const json &j, std::string &o) {
    return j.is_string() ? (o = j.get<std::string>(), true) : false;
  }
  static bool toVec3(const json &j, glm::vec3 &o) {
    return readVec(j, &o.x, 3);
  }
  static bool toSprite(const json &j, Sprite &o) {
    if (j.is_null())
      return (o.name.clear(), true);
    return j.is_string() ? (o.name = j.get<std::string>(), true) : false;
  }
  static bool toMaterial(const json &j, Material &o) {
    if (j.is_null())
      return (o.name.clear(), true);
    return j.is_string() ? (o.name = j.get<std::string>(), true) : false;
  }
  template <class T>
  void list(std::string_view name, std::vector<T> &v,
            bool (*conv)(const json &, T &)) {
    auto *j = take(name);
    if (!j)
      return;
    if (!j->is_array())
      return bad(name, "expected a list");
    std::vector<T> out(j->size());
    for (size_t i = 0; i < j->size(); ++i)
      if (!conv((*j)[i], out[i]))
        return bad(name, fmt::format("entry {} has the wrong type", i));
    v = std::move(out);
  }

  std::vector<std::string> required_;
  Context &ctx_;
  const json &data_;
  SceneObject &obj_;
  std::string where_;
};

const std::set<std::string> kObjectKeys = {
    "name",       "tag",      "active", "position", "rotation", "scale",
    "components", "children", "prefab", "repeat",   "fields",   "comment"};

void buildObject(SceneLoader &loader, Context &ctx, const json &in,
                 Transform *parent, const std::string &parentPath);

// Merges a prefab instance: the prefab's root is the base; the instance's own
// keys win, its components and children are added, and "fields" overrides
// fields of the prefab's components by type.
bool expandPrefab(SceneLoader &loader, Context &ctx, const json &in, json &out,
                  const std::string &where) {
  std::string name =
      in["prefab"].is_string() ? in["prefab"].get<std::string>() : "";
  if (name.empty()) {
    ctx.error(where + ".prefab", "expected a prefab name");
    return false;
  }
  std::string why;
  const json *base = loader.prefab(name, &why);
  if (!base) {
    ctx.error(where + ".prefab", why);
    return false;
  }
  out = *base;
  for (auto &[k, v] : in.items()) {
    if (k == "prefab" || k == "components" || k == "children" || k == "fields")
      continue;
    out[k] = v;
  }
  if (in.contains("components"))
    for (auto &c : in["components"])
      out["components"].push_back(c);
  if (in.contains("children"))
    for (auto &c : in["children"])
      out["children"].push_back(c);
  if (in.contains("fields")) {
    if (!in["fields"].is_object()) {
      ctx.error(where + ".fields",
                "expected an object of component type to fields");
      return false;
    }
    for (auto &[type, fields] : in["fields"].items()) {
      bool found = false;
      for (auto &c : out["components"]) {
        if (c.value("type", "") != type)
          continue;
        for (auto &[fk, fv] : fields.items())
          c[fk] = fv;
        found = true;
        break;
      }
      if (!found)
        ctx.error(where + ".fields." + type,
                  "the prefab has no component of this type");
    }
  }
  return true;
}

void buildOne(SceneLoader &loader, Context &ctx, const json &in,
              Transform *parent, const std::string &parentPath,
              const std::string &name) {
  std::string path = parentPath + "/" + name;
  std::string where = ctx.file + ": " + path;
  for (auto &[k, v] : in.items())
    if (!kObjectKeys.count(k))
      ctx.error(where, fmt::format("unknown key \"{}\"", k));

  SceneObject &obj = ctx.scene.createObject(name, parent);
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
  Transform &t = obj.transform();
  if (in.contains("position") &&
      !readVec(in["position"], &t.localPosition.x, 3))
    ctx.error(where + ".position", "expected [x, y, z]");
  if (in.contains("rotation")) {
    glm::vec3 e;
    if (readVec(in["rotation"], &e.x, 3))
      t.setLocalEulerAngles(e);
    else
      ctx.error(where + ".rotation",
                "expected Euler angles [x, y, z] in degrees");
  }
  if (in.contains("scale") && !readVec(in["scale"], &t.localScale.x, 3))
    ctx.error(where + ".scale", "expected [x, y, z] or one number");

  if (in.contains("components")) {
    const json &comps = in["components"];
    if (!comps.is_array()) {
      ctx.error(where + ".components", "expected a list");
    } else {
      for (size_t i = 0; i < comps.size(); ++i) {
        const json &c = comps[i];
        std::string cwhere = fmt::format("{}.components[{}]", where, i);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          ctx.error(cwhere, "expected an object with a \"type\"");
          continue;
        }
        std::string type = c["type"].get<std::string>();
        const TypeInfo *info = ctx.engine.types().find(type);
        if (!info) {
          ctx.error(cwhere, fmt::format("unknown component type \"{}\"", type));
          continue;
        }
        Component &comp = obj.addComponent(*info);
        JsonFieldReader reader(ctx, c, obj, fmt::format("{}#{}", where, type));
        comp.fields(reader);
        if (c.contains("enabled")) {
          if (c["enabled"].is_boolean())
            comp.setEnabled(c["enabled"].get<bool>());
          else
            ctx.error(cwhere + ".enabled", "expected true or false");
        }
        for (auto &[k, v] : c.items())
          if (k != "type" && k != "enabled" && k != "comment" &&
              !reader.used.count(k))
            ctx.error(fmt::format("{}#{}", where, type),
                      fmt::format("unknown field \"{}\"", k));
      }
    }
  }
  if (in.contains("children")) {
    if (!in["children"].is_array()) {
      ctx.error(where + ".children", "expected a list");
    } else {
      for (const json &child : in["children"])
        buildObject(loader, ctx, child, &t, path);
    }
  }
}

void buildObject(SceneLoader &loader, Context &ctx, const json &inRaw,
                 Transform *parent, const std::string &parentPath) {
  if (++ctx.depth > 64) {
    ctx.error(ctx.file + ": " + parentPath,
              "objects nest too deeply (a prefab that contains itself?)");
    --ctx.depth;
    return;
  }
  if (!inRaw.is_object() || !inRaw.contains("name") ||
      !inRaw["name"].is_string()) {
    ctx.error(ctx.file + ": " + (parentPath.empty() ? "/" : parentPath),
              "an object without a \"name\"");
    --ctx.depth;
    return;
  }
  std::string where =
      ctx.file + ": " + parentPath + "/" + inRaw["name"].get<std::string>();
  json expanded;
  const json *in = &inRaw;
  // Pops this object's prefab off the chain on every way out.
  struct ChainScope {
    std::vector<std::string> *chain = nullptr;
    ~ChainScope() {
      if (chain)
        chain->pop_back();
    }
  } scope;
  if (inRaw.contains("prefab")) {
    // A prefab inside its own expansion would nest without end: name the loop
    // instead.
    if (inRaw["prefab"].is_string()) {
      std::string prefabName = inRaw["prefab"].get<std::string>();
      auto &chain = ctx.prefabChain;
      if (std::find(chain.begin(), chain.end(), prefabName) != chain.end()) {
        std::string loop;
        for (const auto &p : chain)
          loop += p + " > ";
        ctx.error(where + ".prefab",
                  fmt::format("prefab \"{}\" includes itself ({}{})",
                              prefabName, loop, prefabName));
        --ctx.depth;
        return;
      }
    }
    if (!expandPrefab(loader, ctx, inRaw, expanded, where)) {
      --ctx.depth;
      return;
    }
    in = &expanded;
    ctx.prefabChain.push_back(inRaw["prefab"].get<std::string>());
    scope.chain = &ctx.prefabChain;
  }
  std::string name = (*in)["name"].get<std::string>();
  if (!in->contains("repeat")) {
    buildOne(loader, ctx, *in, parent, parentPath, name);
    --ctx.depth;
    return;
  }
  // "repeat": {"count": N or [columns, rows], "step": [x, y, z] or "stepRow":
  // [x, y, z]}
  const json &r = (*in)["repeat"];
  int cols = 0, rows = 1;
  glm::vec3 step{0}, stepRow{0};
  bool ok = r.is_object() && r.contains("count");
  if (ok && r["count"].is_number_integer()) {
    cols = r["count"].get<int>();
  } else if (ok && r["count"].is_array() && r["count"].size() == 2 &&
             r["count"][0].is_number_integer() &&
             r["count"][1].is_number_integer()) {
    cols = r["count"][0].get<int>();
    rows = r["count"][1].get<int>();
  } else {
    ok = false;
  }
  if (ok && r.contains("step"))
    ok = readVec(r["step"], &step.x, 3);
  if (ok && r.contains("stepRow"))
    ok = readVec(r["stepRow"], &stepRow.x, 3);
  if (!ok || cols < 1 || rows < 1 ||
      static_cast<long long>(cols) * rows > 10000) {
    ctx.error(where + ".repeat", "expected {\"count\": N or [columns, rows], "
                                 "\"step\": [x, y, z]} with 1 to 10000 "
                                 "copies");
    --ctx.depth;
    return;
  }
  json copy = *in;
  copy.erase("repeat");
  glm::vec3 base{0};
  if (copy.contains("position"))
    readVec(copy["position"], &base.x, 3);
  int index = 0;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      glm::vec3 p = base + step * static_cast<float>(col) +
                    stepRow * static_cast<float>(row);
      copy["position"] = {p.x, p.y, p.z};
      buildOne(loader, ctx, copy, parent, parentPath,
               fmt::format("{} ({})", name, index++));
    }
  }
  --ctx.depth;
}

// "/A/B" from the scene root (the persistent root is searched too), "./B" or
// "../B" from the object holding the field; "#Type" names a component on the
// object.
bool resolvePath(Context &ctx, const std::string &full, SceneObject *from,
                 SceneObject *&obj, Component *&comp, std::string &typeName) {
  std::string path = full;
  size_t hash = path.find('#');
  if (hash != std::string::npos) {
    typeName = path.substr(hash + 1);
    path = path.substr(0, hash);
  }
  obj = nullptr;
  comp = nullptr;
  if (!path.empty() && path[0] == '/') {
    obj = ctx.scene.find(path);
    if (!obj)
      obj = ctx.engine.persistentScene().find(path);
  } else if (path == "." || path.empty()) {
    obj = from;
  } else if (from) {
    Transform *t = from->transform().find(path);
    obj = t ? &t->object() : nullptr;
  }
  if (!obj)
    return false;
  if (!typeName.empty()) {
    comp = obj->componentByTypeName(typeName);
    if (!comp)
      return false;
  }
  return true;
}

void resolveRefs(Context &ctx) {
  for (auto &r : ctx.refs) {
    SceneObject *obj;
    Component *comp;
    std::string typeName;
    if (!resolvePath(ctx, r.path, r.from, obj, comp, typeName)) {
      ctx.error(r.where,
                fmt::format("\"{}\" names nothing in the scene", r.path));
      continue;
    }
    if (r.slot.wantsComponent && !comp) {
      for (auto &c : obj->components())
        if (r.slot.accepts(c.get())) {
          comp = c.get();
          break;
        }
      if (!comp) {
        ctx.error(
            r.where,
            fmt::format("\"{}\" has no component of the field's type", r.path));
        continue;
      }
    }
    if (!r.slot.set(obj, comp))
      ctx.error(r.where, fmt::format("\"{}\" is of the wrong type", r.path));
  }
}

bool readArg(const json &j, Value &out) {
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

void resolveBindings(Context &ctx) {
  for (auto &b : ctx.bindings) {
    const json &d = b.data;
    if (!d.is_object() || !d.contains("target") || !d["target"].is_string()) {
      ctx.error(b.where, "expected {\"target\": path, \"call\": operation} or "
                         "\"setActive\"/\"setEnabled\"");
      continue;
    }
    std::string path = d["target"].get<std::string>();
    SceneObject *obj;
    Component *comp;
    std::string typeName;
    if (!resolvePath(ctx, path, b.from, obj, comp, typeName)) {
      ctx.error(b.where,
                fmt::format("\"{}\" names nothing in the scene", path));
      continue;
    }
    Binding &out = *b.out;
    out.targetPath = path;
    if (d.contains("setActive")) {
      if (!d["setActive"].is_boolean()) {
        ctx.error(b.where, "setActive takes true or false");
        continue;
      }
      out.action = Binding::Action::SetActive;
      out.object = Ref<SceneObject>(obj);
      out.flag = d["setActive"].get<bool>();
      continue;
    }
    if (!comp) {
      ctx.error(
          b.where,
          fmt::format("\"{}\" must name a component (\"path#Type\")", path));
      continue;
    }
    out.target = Ref<Component>(comp);
    if (d.contains("setEnabled")) {
      if (!d["setEnabled"].is_boolean()) {
        ctx.error(b.where, "setEnabled takes true or false");
        continue;
      }
      out.action = Binding::Action::SetEnabled;
      out.flag = d["setEnabled"].get<bool>();
      continue;
    }
    if (!d.contains("call") || !d["call"].is_string()) {
      ctx.error(b.where, "expected \"call\", \"setActive\" or \"setEnabled\"");
      continue;
    }
    out.action = Binding::Action::Call;
    out.operation = d["call"].get<std::string>();
    if (!comp->type().findOperation(out.operation)) {
      ctx.error(b.where, fmt::format("{} has no operation \"{}\"",
                                     comp->type().name, out.operation));
      continue;
    }
    if (d.contains("arg") && !readArg(d["arg"], out.arg))
      ctx.error(b.where, "arg must be a number, bool or string");
  }
}

} // namespace

const json *SceneLoader::prefab(const std::string &name, std::string *why) {
  if (auto it = prefabs_.find(name); it != prefabs_.end())
    return &it->second;
  if (name.find("..") != std::string::npos || name.find('/') == 0) {
    if (why)
      *why = fmt::format("bad prefab name \"{}\"", name);
    return nullptr;
  }
  auto file = engine_.assetsDir() / "prefabs" / (name + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (why)
      *why = fmt::format("no prefab \"{}\" ({})", name, file.string());
    return nullptr;
  }
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("name")) {
    if (why)
      *why = fmt::format("prefab \"{}\" is not a JSON object with a \"name\"",
                         name);
    return nullptr;
  }
  return &(prefabs_[name] = std::move(j));
}

std::vector<std::string> SceneLoader::build(const json &doc, Scene &scene,
                                            const std::string &file) {
  Context ctx{engine_, scene, file, {}, {}, {}, 0, {}};
  if (!doc.is_object() || !doc.contains("objects") ||
      !doc["objects"].is_array()) {
    ctx.error(file, "expected {\"objects\": [...]}");
    return ctx.errors;
  }
  for (auto &[k, v] : doc.items())
    if (k != "objects" && k != "comment")
      ctx.error(file, fmt::format("unknown key \"{}\"", k));
  for (const json &o : doc["objects"])
    buildObject(*this, ctx, o, nullptr, "");
  resolveRefs(ctx);
  resolveBindings(ctx);
  return ctx.errors;
}

} // namespace eng
