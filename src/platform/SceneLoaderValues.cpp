/*
 * Holds the plain converters for JSON numbers and vectors, and the lookup that words what a record
 * member takes. The lookup runs the record's own visit function with a visitor that ignores the
 * values and compares names, so messages follow the field declarations without a second table. The
 * converters return false on a mismatch and leave the reporting to their caller.
 */
#include "platform/SceneLoaderValues.h"

#include "platform/TypeRegistry.h"

namespace eng {
namespace sceneload {

// Whole numbers pass as well, so 2 reads as 2.0; a bool or a numeric string is refused and `out`
// stays unchanged.
bool readFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

namespace {

// Visits a record's members without touching them and keeps what `wanted` takes.
class KindOf : public FieldVisitor {
  public:
    KindOf(Context& ctx, std::string_view wanted) : ctx_(ctx), wanted_(wanted) {}
    // Stands when no visited field has the wanted name.
    std::string kind = "a value";

    void field(std::string_view n, int&) override { note(n, "a whole number"); }
    void field(std::string_view n, float&) override { note(n, "a number"); }
    void field(std::string_view n, bool&) override { note(n, "true or false"); }
    void field(std::string_view n, std::string&) override { note(n, "a string"); }
    void field(std::string_view n, glm::vec2&) override { note(n, "2 numbers"); }
    void field(std::string_view n, glm::vec3&) override { note(n, "3 numbers"); }
    void field(std::string_view n, glm::vec4&) override { note(n, "a colour"); }
    void field(std::string_view n, AudioClip&) override { note(n, "a sound name"); }
    void field(std::string_view n, Sprite&) override { note(n, "a sprite name"); }
    void field(std::string_view n, std::vector<int>&) override { note(n, "a list"); }
    void field(std::string_view n, std::vector<float>&) override { note(n, "a list"); }
    void field(std::string_view n, std::vector<std::string>&) override { note(n, "a list"); }
    void field(std::string_view n, std::vector<glm::vec3>&) override { note(n, "a list"); }
    void field(std::string_view n, std::vector<Sprite>&) override { note(n, "a list"); }
    void field(std::string_view n, Material&) override { note(n, "a material name"); }
    void field(std::string_view n, std::vector<Material>&) override { note(n, "a list"); }
    void field(std::string_view n, std::vector<Binding>&) override {
        note(n, "a list of bindings");
    }
    void shapeField(std::string_view n, int&) override { note(n, "a shape name"); }
    // Joins the choices for the message: the names box and ball give "one of box, ball".
    void choiceField(std::string_view n, int&, std::span<const std::string_view> names) override {
        std::string all;
        for (auto c : names) all += (all.empty() ? "" : ", ") + std::string(c);
        note(n, "one of " + all);
    }
    void recordListField(std::string_view n, std::function<void(size_t)>, std::function<size_t()>,
                         std::function<void(size_t, FieldVisitor&)>) override {
        note(n, "a list of records");
    }
    void refField(std::string_view n, RefSlot slot) override { note(n, refKind(slot)); }
    void refListField(std::string_view n, std::function<void(size_t)>,
                      std::function<RefSlot(size_t)>, std::function<size_t()>) override {
        note(n, "a list of paths");
    }

  private:
    void note(std::string_view n, std::string what) {
        // The visit is not stopped at a match, so the other fields pass through here too; if two
        // shared the name, the later one would win.
        if (n == wanted_) kind = std::move(what);
    }
    std::string refKind(const RefSlot& slot) const {
        if (!slot.wantsComponent) return "an object";
        const TypeInfo* info = ctx_.engine.types().find(slot.type);
        return fmt::format("a {}", info ? info->name : "component");
    }
    Context& ctx_;
    std::string_view wanted_;
};

}  // namespace

// Needs a record that exists, since `visit` passes its fields by reference even though KindOf does
// not read them.
std::string memberKind(Context& ctx, const std::function<void(FieldVisitor&)>& visit,
                       std::string_view name) {
    KindOf k(ctx, name);
    visit(k);
    return k.kind;
}

// `out` must have room for n floats in a row. With n = 3, the number 2 gives 2, 2, 2, while with n
// = 2 it is refused; an array must have exactly n entries. Entries are written as they are read,
// so [1, "x", 3] returns false with out[0] already set to 1.
bool readVec(const json& j, float* out, int n) {
    if (j.is_number() && n >= 3) {  // uniform scale shorthand
        for (int i = 0; i < n; ++i) out[i] = j.get<float>();
        return true;
    }
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i)
        if (!readFloat(j[i], out[i])) return false;
    return true;
}

}  // namespace sceneload
}  // namespace eng
