#pragma once
// Component types by name, each with its factory and its named operations. Scene data,
// widget bindings and delayed calls reach operations only through this list, so an unknown
// name is found when the data loads instead of being a silent no-op.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/TypeId.h"
#include "platform/Value.h"

namespace eng {

class Component;

enum class ArgKind { None, Int, Float, Bool, String };

struct Operation {
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, Operation, std::less<>> operations;
    // Operations the type's own code calls later by name; a scene with a component whose
    // type asks for one it does not register is refused at load.
    std::vector<std::string> delayedCalls;
    const Operation* findOperation(std::string_view op) const {
        auto it = operations.find(op);
        return it == operations.end() ? nullptr : &it->second;
    }

    // Whether a component of this type is also a given type (by TypeId), learnt from the first
    // component asked about (see componentAs); the main thread's cache.
    enum class Kinship : std::uint8_t { Unknown, Is, IsNot };
    mutable std::vector<Kinship> kinship;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    TypeBuilder& op(std::string name, void (T::*fn)()) {
        return add(std::move(name), ArgKind::None,
                   [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(int)) {
        return add(std::move(name), ArgKind::Int,
                   [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(valueAsInt(v)); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(float)) {
        return add(std::move(name), ArgKind::Float, [fn](Component& c, const Value& v) {
            (static_cast<T&>(c).*fn)(valueAsFloat(v));
        });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(bool)) {
        return add(std::move(name), ArgKind::Bool, [fn](Component& c, const Value& v) {
            (static_cast<T&>(c).*fn)(valueAsBool(v));
        });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
        return add(std::move(name), ArgKind::String, [fn](Component& c, const Value& v) {
            (static_cast<T&>(c).*fn)(valueAsString(v));
        });
    }
    // Declares that the type calls `name` later (Component::invoke); only declared names may
    // be invoked.
    TypeBuilder& later(std::string name) {
        info_.delayedCalls.push_back(std::move(name));
        return *this;
    }

  private:
    TypeBuilder& add(std::string name, ArgKind kind,
                     std::function<void(Component&, const Value&)> call) {
        info_.operations[std::move(name)] = Operation{kind, std::move(call)};
        return *this;
    }
    TypeInfo& info_;
};

class TypeRegistry {
  public:
    // Registers T under `name`. T may have `static void describe(TypeBuilder<T>&)` listing its
    // operations. A name registered already throws std::logic_error and keeps its first entry:
    // components made from that entry point at it for as long as they live.
    template <class T>
    const TypeInfo& add(std::string name) {
        return add<T>(std::move(name), [] { return std::make_unique<T>(); });
    }
    // The same with a factory of its own, for a type that is handed what it needs.
    template <class T, class F>
    const TypeInfo& add(std::string name, F make) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->cppType = std::type_index(typeid(T));
        info->create = [make = std::move(make)] { return std::unique_ptr<Component>(make()); };
        if constexpr (requires(TypeBuilder<T> & b) { T::describe(b); }) {
            TypeBuilder<T> b(*info);
            T::describe(b);
        }
        return store(std::move(info));
    }
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T>
    const TypeInfo* find() const {
        return find(std::type_index(typeid(T)));
    }
    std::vector<const TypeInfo*> all() const;

  private:
    const TypeInfo& store(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace eng
