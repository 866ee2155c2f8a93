/*
 * Numbers C++ types and owns the registered component types. The name map holds the owning
 * pointers and the type map points into the same entries, so both lookups reach one object.
 */
#include "platform/TypeRegistry.h"

#include <atomic>
#include <stdexcept>

namespace eng {

TypeId detail::newTypeId() {
    static std::atomic<TypeId> next{0};
    return next++;
}

const TypeInfo& TypeRegistry::store(std::unique_ptr<TypeInfo> info) {
    if (byName_.count(info->name))
        throw std::logic_error("component type \"" + info->name +
                               "\" is registered twice; the first registration stays");
    TypeInfo& ref = *info;
    // One C++ type registered under a second name replaces the entry here, so a lookup by type
    // gives the latest registration.
    byType_[ref.cppType] = &ref;
    byName_[ref.name] = std::move(info);
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

}  // namespace eng
