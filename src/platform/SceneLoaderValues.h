/*
 * Fills a component's fields from its JSON entry: a visit calls back with a field's name and
 * variable, and JsonFieldReader looks the name up, converts the value and writes it. A key that is
 * absent leaves the variable as it was; a value of the wrong kind is reported through the Context
 * and reading goes on. Records are read by a nested reader over their own entry. References and
 * bindings are only queued in the Context with their destination, so what they point into must
 * stay in place until they are resolved.
 */
#pragma once
// Reading values from scene data: numbers, vectors, colours, names, lists and records,
// through the field visitor each component type describes itself with.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/Color.h"
#include "platform/Engine.h"
#include "platform/SceneLoaderContext.h"
#include "platform/render/RenderSystem.h"

namespace eng {
namespace sceneload {

bool readFloat(const json& j, float& out);
// `n` numbers; one number alone stands for all of them when n >= 3 (a uniform scale).
bool readVec(const json& j, float* out, int n);
// What the member `name` of a record takes, for messages: "a whole number", "a Machine".
std::string memberKind(Context& ctx, const std::function<void(FieldVisitor&)>& visit,
                       std::string_view name);

// A handful of entries kept without a heap block, past that in a vector: a reader is made for
// every component and every record, and rarely sees more than a few keys.
template <class T, size_t N>
class FewOf {
  public:
    // Fills the inline slots in order and then the vector: with N = 4, the fifth entry has index 4
    // and sits in more_[0]. Nothing is removed, so an index keeps its entry.
    void push(T v) {
        if (n_ < N)
            inline_[n_] = std::move(v);
        else
            more_.push_back(std::move(v));
        ++n_;
    }
    size_t size() const { return n_; }
    const T& operator[](size_t i) const { return i < N ? inline_[i] : more_[i - N]; }
    bool contains(std::string_view v) const {
        for (size_t i = 0; i < n_; ++i)
            if ((*this)[i] == v) return true;
        return false;
    }

  private:
    std::array<T, N> inline_{};
    size_t n_ = 0;
    std::vector<T> more_;
};

// Reads one component's fields from its JSON entry; remembers which keys it used.
class JsonFieldReader : public FieldVisitor {
  public:
    // `where` (and what it chains to) must outlive the reader.
    JsonFieldReader(Context& ctx, const json& data, SceneObject& obj, const Where& where)
        : ctx_(ctx), data_(data), obj_(obj), where_(where) {}

    // Whether a field took the entry's key.
    bool used(std::string_view key) const { return used_.contains(key); }
    // Whether fields took every key of the entry.
    bool usedAll() const { return used_.size() == data_.size(); }

    // Only JSON whole numbers pass: 3.0 is reported, not rounded.
    void field(std::string_view name, int& v) override {
        if (auto* j = take(name)) {
            if (j->is_number_integer())
                v = j->get<int>();
            else
                bad(name, "expected a whole number");
        }
    }
    void field(std::string_view name, float& v) override {
        if (auto* j = take(name))
            if (!readFloat(*j, v)) bad(name, "expected a number");
    }
    void field(std::string_view name, bool& v) override {
        if (auto* j = take(name)) {
            if (j->is_boolean())
                v = j->get<bool>();
            else
                bad(name, "expected true or false");
        }
    }
    void field(std::string_view name, std::string& v) override {
        if (auto* j = take(name)) {
            if (j->is_string())
                v = j->get<std::string>();
            else
                bad(name, "expected a string");
        }
    }
    void field(std::string_view name, glm::vec2& v) override { vec(name, &v.x, 2); }
    void field(std::string_view name, glm::vec3& v) override { vec(name, &v.x, 3); }
    void field(std::string_view name, glm::vec4& v) override {
        if (auto* j = take(name))
            if (!parseColor(*j, v)) bad(name, "expected a colour \"#rrggbb[aa]\" or [r, g, b, a]");
    }
    void field(std::string_view name, AudioClip& v) override { named(name, v.name); }
    void field(std::string_view name, Sprite& v) override { named(name, v.name); }
    void field(std::string_view name, std::vector<int>& v) override {
        list(name, v, &JsonFieldReader::toInt);
    }
    void field(std::string_view name, std::vector<float>& v) override {
        list(name, v, &JsonFieldReader::toFloat);
    }
    void field(std::string_view name, std::vector<std::string>& v) override {
        list(name, v, &JsonFieldReader::toString);
    }
    void field(std::string_view name, std::vector<glm::vec3>& v) override {
        list(name, v, &JsonFieldReader::toVec3);
    }
    void field(std::string_view name, std::vector<Sprite>& v) override {
        list(name, v, &JsonFieldReader::toSprite);
    }
    void field(std::string_view name, Material& v) override {
        // Leaving here when the key is absent keeps the material check to fields the data
        // mentions. named() takes the key again, which changes nothing, as take() records it once.
        if (!take(name)) return;
        named(name, v.name);
        checkMaterial(name, v);
    }
    void field(std::string_view name, std::vector<Material>& v) override {
        if (!take(name)) return;
        list(name, v, &JsonFieldReader::toMaterial);
        for (const Material& m : v) checkMaterial(name, m);
    }
    void choiceField(std::string_view name, int& index,
                     std::span<const std::string_view> names) override {
        auto* j = take(name);
        if (!j) return;
        // The string test sits in the loop condition because get_ref would throw on another type;
        // a non-string skips the loop and is reported below. `index` changes only on a match: with
        // the choices box and ball, "ball" sets 1.
        for (size_t i = 0; j->is_string() && i < names.size(); ++i)
            if (names[i] == j->get_ref<const std::string&>()) {
                index = static_cast<int>(i);
                return;
            }
        std::string all;
        for (auto n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        bad(name, fmt::format("{} is not one of {}", j->dump(), all));
    }
    void shapeField(std::string_view name, int& index) override {
        // The names are gathered once per build, and the flag is set even without a renderer so
        // the lookup is not repeated. shapeNames holds views, so the strings behind
        // render->shapeNames() must live as long as the Context uses them. With no names gathered,
        // a shape given in the data is reported.
        if (!ctx_.shapesLooked) {
            if (const RenderSystem* render = renderSystem())
                for (const std::string& n : render->shapeNames()) ctx_.shapeNames.emplace_back(n);
            ctx_.shapesLooked = true;
        }
        choiceField(name, index, ctx_.shapeNames);
    }
    void recordListField(std::string_view name, std::function<void(size_t)> resize,
                         std::function<size_t()>,
                         std::function<void(size_t, FieldVisitor&)> visit) override {
        auto* j = take(name);
        if (!j) return;
        if (!j->is_array()) return bad(name, "expected a list of records");
        // Records are matched to array entries by index, so the list is sized before the first
        // visit. An entry that is no object is reported but keeps its slot.
        resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            const Where at = where_.then(".", name, i);
            const json& e = (*j)[i];
            if (!e.is_object()) {
                ctx_.error(at, "expected a record {...}");
                continue;
            }
            JsonFieldReader member(ctx_, e, obj_, at);
            visit(i, member);
            // The visit above fills both required_ and used_, so this check has to follow it. A
            // required key that is present but taken by no field is left to the unknown-member
            // check below, which avoids two reports for it.
            for (size_t r = 0; r < member.required_.size(); ++r) {
                const std::string& req = member.required_[r];
                if (!member.used(req) && !e.contains(req))
                    ctx_.error(at,
                               fmt::format("missing member \"{}\" ({})", req,
                                           memberKind(
                                               ctx_, [&](FieldVisitor& k) { visit(i, k); }, req)));
            }
            // Saves the walk when fields took each key. An entry with a "comment" that no field
            // reads does not qualify, so the walk has to let that key pass.
            if (member.usedAll()) continue;
            for (auto it = e.begin(); it != e.end(); ++it)
                if (it.key() != "comment" && !member.used(it.key()))
                    ctx_.error(at, fmt::format("unknown member \"{}\"", it.key()));
        }
    }
    void required(std::string_view name) override { required_.push(std::string(name)); }
    void refuse(std::string_view name, const std::string& why) override { bad(name, why); }
    void field(std::string_view name, std::vector<Binding>& v) override {
        auto* j = take(name);
        if (!j) return;
        if (!j->is_array()) return bad(name, "expected a list of bindings");
        // Sized first because &v[i] is stored below: a resize of v that reallocates before
        // resolveBindings runs would leave those pointers dangling. The JSON is also kept by
        // pointer, so it must live as long.
        v.resize(j->size());
        for (size_t i = 0; i < j->size(); ++i)
            ctx_.bindings.push_back({&(*j)[i], &obj_, Place{place(), std::string(name), i}, &v[i]});
    }
    void refField(std::string_view name, RefSlot slot) override {
        auto* j = take(name);
        // Null means no reference, so nothing is queued and the slot is not set.
        if (!j || j->is_null()) return;
        if (!j->is_string())
            return bad(name, "expected a path such as \"/Root/Child\" or \"/Root#Type\"");
        ctx_.refs.push_back(
            {j->get<std::string>(), &obj_, Place{place(), std::string(name)}, std::move(slot)});
    }
    void refListField(std::string_view name, std::function<void(size_t)> resize,
                      std::function<RefSlot(size_t)> at, std::function<size_t()>) override {
        auto* j = take(name);
        if (!j) return;
        if (!j->is_array()) return bad(name, "expected a list of paths");
        // Sized before at(i) is asked for slots. Null entries and wrong ones keep their position
        // but queue nothing, so ["/A", null, "/B"] queues indices 0 and 2.
        resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            const json& e = (*j)[i];
            if (e.is_null()) continue;
            if (!e.is_string()) {
                bad(name, fmt::format("entry {} is not a path", i));
                continue;
            }
            ctx_.refs.push_back(
                {e.get<std::string>(), &obj_, Place{place(), std::string(name), i}, at(i)});
        }
    }

  private:
    // This reader's place among the build's, put into words the first time it is needed.
    size_t place() {
        if (place_ == kNoPlace) {
            place_ = ctx_.places.size();
            // The words are made now because where_ chains to pieces on the stack that may be gone
            // by the time references are resolved. Later references and bindings of this reader
            // reuse the same index.
            ctx_.places.push_back(where_.str());
        }
        return place_;
    }
    // Marks the key as used before its value is judged, so a value of the wrong kind is not
    // reported as an unknown member too. Each key is stored once, because usedAll() compares
    // counts.
    const json* take(std::string_view name) {
        const auto* e = entry(data_, name);
        if (!e) return nullptr;
        if (!used(e->first)) used_.push(e->first);  // the entry's own key outlives us
        return &e->second;
    }
    void bad(std::string_view name, const std::string& what) {
        ctx_.error(where_.then(".", name), what);
    }
    void vec(std::string_view name, float* out, int n) {
        if (auto* j = take(name))
            if (!readVec(*j, out, n)) bad(name, fmt::format("expected {} numbers", n));
    }
    // A material must be one that assets/materials.json defines well.
    void checkMaterial(std::string_view name, const Material& m) {
        // Without a render system there is nothing to compare with, and the name goes unchecked.
        const RenderSystem* render = renderSystem();
        if (m && render && !render->hasMaterial(m.name))
            bad(name, fmt::format("no material \"{}\" in materials.json", m.name));
    }
    const RenderSystem* renderSystem() {
        // A separate flag, since a null render can also be the remembered answer.
        if (!ctx_.renderLooked) {
            ctx_.render = ctx_.engine.system<RenderSystem>();
            ctx_.renderLooked = true;
        }
        return ctx_.render;
    }
    void named(std::string_view name, std::string& out) {
        if (auto* j = take(name)) {
            // Null empties the name, whereas a missing key keeps the current one.
            if (j->is_null())
                out.clear();
            else if (j->is_string())
                out = j->get<std::string>();
            else
                bad(name, "expected a name");
        }
    }
    static bool toInt(const json& j, int& o) {
        return j.is_number_integer() ? (o = j.get<int>(), true) : false;
    }
    static bool toFloat(const json& j, float& o) { return readFloat(j, o); }
    static bool toString(const json& j, std::string& o) {
        return j.is_string() ? (o = j.get<std::string>(), true) : false;
    }
    static bool toVec3(const json& j, glm::vec3& o) { return readVec(j, &o.x, 3); }
    static bool toSprite(const json& j, Sprite& o) {
        // The comma expression clears the name and yields true, so null in a list means an empty
        // name, as in named().
        if (j.is_null()) return (o.name.clear(), true);
        return j.is_string() ? (o.name = j.get<std::string>(), true) : false;
    }
    static bool toMaterial(const json& j, Material& o) {
        if (j.is_null()) return (o.name.clear(), true);
        return j.is_string() ? (o.name = j.get<std::string>(), true) : false;
    }
    template <class T>
    void list(std::string_view name, std::vector<T>& v, bool (*conv)(const json&, T&)) {
        auto* j = take(name);
        if (!j) return;
        if (!j->is_array()) return bad(name, "expected a list");
        // Converts into a fresh vector and moves it in at the end, so one bad entry leaves `v` as
        // it was: [1, "x", 3] for an int list stops with "entry 1 has the wrong type".
        std::vector<T> out(j->size());
        for (size_t i = 0; i < j->size(); ++i)
            if (!conv((*j)[i], out[i]))
                return bad(name, fmt::format("entry {} has the wrong type", i));
        v = std::move(out);
    }

    FewOf<std::string, 4> required_;
    FewOf<std::string_view, 8> used_;
    Context& ctx_;
    const json& data_;
    SceneObject& obj_;
    // Places of nested records point at this member, so the reader must not move while they are in
    // use.
    Where where_;
    static constexpr size_t kNoPlace = static_cast<size_t>(-1);
    size_t place_ = kNoPlace;
};

}  // namespace sceneload
}  // namespace eng
