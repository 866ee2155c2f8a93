#pragma once
// A small number for each C++ type, handed out on first use, so that tables can be indexed
// by type instead of searched with dynamic_cast or type names.
#include <cstdint>
#include <type_traits>

namespace eng {

using TypeId = std::uint32_t;

namespace detail {
TypeId newTypeId();
template <class T>
TypeId typeIdOfExact() {
    static const TypeId id = newTypeId();
    return id;
}
}  // namespace detail

template <class T>
TypeId typeIdOf() {
    return detail::typeIdOfExact<std::remove_cv_t<T>>();
}

}  // namespace eng
