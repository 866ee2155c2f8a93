#pragma once
// Each component type describes its fields once, through a visitor:
//   void fields(FieldVisitor& v) override { v.field("totalTime", totalTime); ... }
// The scene-data loader, the validator and the debug inspector all walk that description.
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/Binding.h"
#include "platform/Ref.h"

namespace eng {

class SceneObject;
class Component;

// A clip by name: a file under assets/audio/. Exists when set.
struct AudioClip {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

// A sprite by name: a file under assets/, or a built-in shape name.
struct Sprite {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const Sprite&) const = default;
};

// A material by name, defined in assets/materials.json (colour and optional texture).
struct Material {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const Material&) const = default;
};

// Type-erased slot for a reference field. `set` gets the object the path named (and the
// component on it when the path had '#Type'); it returns false when the target does not fit.
struct RefSlot {
    bool wantsComponent = false;
    std::function<bool(Component*)> accepts;  // does this component fit the field
    std::function<bool(SceneObject*, Component*)> set;
    std::function<std::string()> describe;  // current value, for the inspector
    std::type_index type{typeid(void)};     // the component type a field holds, for messages
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void field(std::string_view name, int& v) = 0;
    virtual void field(std::string_view name, float& v) = 0;
    virtual void field(std::string_view name, bool& v) = 0;
    virtual void field(std::string_view name, std::string& v) = 0;
    virtual void field(std::string_view name, glm::vec2& v) = 0;
    virtual void field(std::string_view name, glm::vec3& v) = 0;
    virtual void field(std::string_view name, glm::vec4& v) = 0;  // colours: rgba 0..1
    virtual void field(std::string_view name, AudioClip& v) = 0;
    virtual void field(std::string_view name, Sprite& v) = 0;
    virtual void field(std::string_view name, std::vector<int>& v) = 0;
    virtual void field(std::string_view name, std::vector<float>& v) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& v) = 0;
    virtual void field(std::string_view name, std::vector<glm::vec3>& v) = 0;
    virtual void field(std::string_view name, std::vector<Sprite>& v) = 0;
    virtual void field(std::string_view name, Material& v) = 0;
    virtual void field(std::string_view name, std::vector<Material>& v) = 0;
    virtual void field(std::string_view name, std::vector<Binding>& v) = 0;
    // One of a few names, kept as its index in `names` ("shape": "box").
    virtual void choiceField(std::string_view name, int& index,
                             std::span<const std::string_view> names) = 0;
    // One of the shapes the renderer draws, built in or added by the game, kept as its index.
    virtual void shapeField(std::string_view name, int& index) {
        (void)name;
        (void)index;
    }
    // A list of records; `visit(i, v)` describes element i's members to v.
    virtual void recordListField(std::string_view name, std::function<void(size_t)> resize,
                                 std::function<size_t()> size,
                                 std::function<void(size_t, FieldVisitor&)> visit) = 0;
    // Inside a record: this member must be given (the others keep their defaults).
    virtual void required(std::string_view name) { (void)name; }
    // The value just read for `name` breaks a rule of its type: a loader refuses the scene
    // with `why`; visitors that only look ignore it.
    virtual void refuse(std::string_view name, const std::string& why) {
        (void)name;
        (void)why;
    }
    virtual void refField(std::string_view name, RefSlot slot) = 0;
    // A list of references: `resize` then `at(i)` gives each element's slot.
    virtual void refListField(std::string_view name, std::function<void(size_t)> resize,
                              std::function<RefSlot(size_t)> at, std::function<size_t()> size) = 0;

    template <class T>
    void field(std::string_view name, Ref<T>& r) {
        refField(name, makeSlot(r));
    }
    template <class T>
    void field(std::string_view name, std::vector<Ref<T>>& list) {
        refListField(
            name, [&list](size_t n) { list.resize(n); },
            [&list](size_t i) { return makeSlot(list[i]); }, [&list] { return list.size(); });
    }
    // A record is any type that describes its members with `void fields(FieldVisitor&)`.
    template <class T>
    requires requires(T& t, FieldVisitor& v) { t.fields(v); }
    void field(std::string_view name, std::vector<T>& list) {
        recordListField(
            name, [&list](size_t n) { list.resize(n); }, [&list] { return list.size(); },
            [&list](size_t i, FieldVisitor& v) { list[i].fields(v); });
    }
    template <class E, size_t N>
    requires std::is_enum_v<E>
    void choiceField(std::string_view name, E& e, const std::array<std::string_view, N>& names) {
        int v = static_cast<int>(e);
        choiceField(name, v, std::span<const std::string_view>(names));
        e = static_cast<E>(v);
    }
    // Enums travel as their integer value.
    template <class E>
    requires std::is_enum_v<E>
    void field(std::string_view name, E& e) {
        int v = static_cast<int>(e);
        field(name, v);
        e = static_cast<E>(v);
    }

  private:
    template <class T>
    static RefSlot makeSlot(Ref<T>& r) {
        RefSlot s;
        if constexpr (std::is_same_v<T, SceneObject>) {
            s.set = [&r](SceneObject* o, Component*) {
                r = Ref<SceneObject>(o);
                return true;
            };
        } else {
            s.wantsComponent = true;
            s.type = std::type_index(typeid(T));
            s.accepts = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
            s.set = [&r](SceneObject*, Component* c) {
                auto* t = dynamic_cast<T*>(c);
                if (c && !t) return false;
                r = Ref<T>(t);
                return true;
            };
        }
        s.describe = [&r] { return r ? std::string("set") : std::string("none"); };
        return s;
    }
};

}  // namespace eng
