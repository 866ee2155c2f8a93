/*
 * Parses text into single fields of a GameData and prepares floats for JSON output.
 * setGameDataField walks the record with forEachField, picks a parser by the matching field's type
 * and assigns only once the whole text has parsed. The header's from_json passes each value's
 * dump() through it, so text edits and JSON follow the same rules.
 */
#include "model/GameDataJson.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace fd {
namespace {

void setWhy(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

template <class T>
bool parseWhole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so "3.5" read as an int yields 3 with
    // no error; only the ptr == end test refuses it.
    return ec == std::errc{} && ptr == end && !text.empty();
}

bool parseFloat(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", hence the isfinite test.
    return ec == std::errc{} && ptr == end && !text.empty() && std::isfinite(out);
}

bool parseBool(std::string_view text, bool& out) {
    if (text == "true" || text == "1") {
        out = true;
    } else if (text == "false" || text == "0") {
        out = false;
    } else {
        return false;
    }
    return true;
}

std::string fieldList() {
    std::string list;
    const GameData defaults;
    forEachField(defaults, [&list](const char* name, const auto&) {
        if (!list.empty()) list += ", ";
        list += name;
    });
    return list;
}

}  // namespace

bool setGameDataField(GameData& g, std::string_view name, std::string_view value,
                      std::string* why) {
    bool found = false;
    bool ok = false;
    std::string reason;
    forEachField(g, [&](const char* fieldName, auto& field) {
        // The walk cannot stop early, so once a field has matched, the remaining ones return here.
        if (found || name != fieldName) return;
        found = true;
        using T = std::decay_t<decltype(field)>;
        // A local takes the result because a refused text such as "12x" has already written 12 by
        // then.
        T parsed{};
        if constexpr (std::is_same_v<T, int32_t>) {
            ok = parseWhole(value, parsed);
            if (!ok) {
                reason = fmt::format("{} needs a whole number from {} to {}, not '{}'", name,
                                     std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max(), value);
            }
        } else if constexpr (std::is_same_v<T, float>) {
            ok = parseFloat(value, parsed);
            if (!ok) reason = fmt::format("{} needs a finite number, not '{}'", name, value);
        } else {
            static_assert(std::is_same_v<T, bool>);
            ok = parseBool(value, parsed);
            if (!ok) reason = fmt::format("{} needs true, false, 1 or 0, not '{}'", name, value);
        }
        if (ok) field = parsed;
    });
    if (!found) reason = fmt::format("no field named '{}' (fields: {})", name, fieldList());
    if (!ok) setWhy(why, std::move(reason));
    return ok;
}

const char* nonFiniteName(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return nullptr;
}

double floatForJson(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // Starts from the plain widening, which stays if to_chars fails. Otherwise the shortest digits
    // are read again as a double: 0.2f gives "0.2", then 0.2.
    double d = v;
    if (ec == std::errc{}) std::from_chars(buf, end, d);
    return d;
}

}  // namespace fd
