/*
 * Reads an operation's argument as the type the operation wants. Numbers and bools convert into
 * one another, but text converts to nothing else: a mismatch or an empty value gives 0, false or
 * an empty string.
 */
#pragma once
// The argument a widget binding or a delayed call passes to a named operation.
#include <string>
#include <variant>

namespace eng {

using Value = std::variant<std::monostate, int, float, bool, std::string>;

inline float valueAsFloat(const Value& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0f : 0.0f;
    return 0.0f;
}
inline int valueAsInt(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    return 0;
}
inline bool valueAsBool(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    if (auto* f = std::get_if<float>(&v)) return *f != 0.0f;
    return false;
}
inline std::string valueAsString(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

}  // namespace eng
