#pragma once
// Base of every behaviour on a scene object.
//
// Lifecycle contract, in this order:
//   onCreate      once, when its object is first active in the hierarchy;
//   onEnable      each time it becomes active and enabled;
//   onFirstFrame  once, before its first onFrame (only while active and enabled);
//   onFrame       every frame while active and enabled;
//   onTriggerEnter / onTriggerExit  after the physics step, while its object is active;
//   onDisable     each time it stops being active and enabled;
//   onDestroy     once, when its object or the component is destroyed (after onDisable).
// All components of a loaded scene are created (onCreate, onEnable) before the first frame
// of any of them. Hooks that throw are logged and the frame goes on.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Fields.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/TypeRegistry.h"
#include "platform/Value.h"

namespace eng {

class Engine;
class SceneObject;
class Transform;
class Collider;
struct TypeInfo;

class Component : public Tracked {
  public:
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }
    // False when the factory of type() made a subclass of its registered class: such a
    // component is looked at with dynamic_cast, never through its type's cache.
    bool exactType() const { return exactType_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Field description for scene data and the inspector.
    virtual void fields(FieldVisitor&) {}

    // Destroys this component at the end of the frame.
    void destroy();

    // Starts a timed sequence; it runs at once up to its first wait.
    void startSequence(Sequence seq);
    void stopAllSequences();
    size_t runningSequences() const;

    // Delayed call of one of this component's named operations. False (and an error line)
    // when the type has no such operation.
    bool invoke(std::string_view operation, float delaySeconds);
    void cancelInvoke(std::string_view operation = {});
    bool isInvoking(std::string_view operation) const;

    // Calls a named operation now; false when there is no such operation.
    bool callOperation(std::string_view operation, const Value& arg = {});

  protected:
    Component() = default;
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class Lifecycle;
    friend class SceneObject;
    friend class Scene;

    struct Delayed {
        std::string operation;
        double at = 0;
        bool cancelled = false;
    };
    struct Running {
        Sequence seq;
        bool cancelled = false;
    };

    void tickTimers();
    void resumeOne(Running& r);
    void dropFinished();
    bool hasTimers() const;
    void registerTimers();

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    bool destroyed_ = false;
    bool timersRegistered_ = false;
    bool exactType_ = false;
    int resuming_ = 0;  // > 0 while one of our sequences runs; frames are freed afterwards
    std::vector<std::unique_ptr<Running>> sequences_;
    std::vector<Delayed> delayed_;
};

// c as a T, or null: what dynamic_cast<T*> gives, but after the first component of each
// registered type it is a table look-up.
template <class T>
T* componentAs(Component* c) {
    if (!c) return nullptr;
    if (!c->exactType()) return dynamic_cast<T*>(c);
    auto& table = c->type().kinship;
    const TypeId id = typeIdOf<T>();
    if (id >= table.size()) table.resize(id + 1, TypeInfo::Kinship::Unknown);
    if (table[id] == TypeInfo::Kinship::Unknown)
        table[id] = dynamic_cast<T*>(c) ? TypeInfo::Kinship::Is : TypeInfo::Kinship::IsNot;
    if (table[id] == TypeInfo::Kinship::IsNot) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);  // a cross-cast, to an interface such as PointerHandler
}
template <class T>
const T* componentAs(const Component* c) {
    return componentAs<T>(const_cast<Component*>(c));
}

}  // namespace eng
