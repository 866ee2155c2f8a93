#pragma once
// The progress record as JSON, keyed by field name, and the text edits of the save tool.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/GameData.h"

namespace fd {

// Parses `value` strictly for the field called `name` and stores it: whole numbers in int32
// range, a finite float, or true/false/1/0. On an unknown field or a bad value returns false,
// leaves `g` unchanged and puts a one-line reason in *why (if given).
bool setGameDataField(GameData& g, std::string_view name, std::string_view value, std::string* why);

// Shortest text that reads back as the same float, as a double, so JSON shows 0.1 and not
// 0.10000000149011612. Only for finite values.
double floatForJson(float v);

// JSON has no NaN or infinities: they are shown as the strings "NaN", "Infinity" and
// "-Infinity", which no finite value can be mistaken for.
const char* nonFiniteName(float v);

// Keys in declaration order when J keeps insertion order (nlohmann::ordered_json).
template <class J>
void to_json(J& j, const GameData& g) {
    j = J::object();
    forEachField(g, [&j](const char* name, const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, float>) {
            if (const char* special = nonFiniteName(field)) {
                j[name] = special;
            } else {
                j[name] = floatForJson(field);
            }
        } else {
            j[name] = field;
        }
    });
}

// Starts from the defaults and applies every key present, with the same rules as
// setGameDataField. Throws std::invalid_argument with a one-line reason on a non-object, an
// unknown key or a bad value.
template <class J>
void from_json(const J& j, GameData& g) {
    if (!j.is_object()) throw std::invalid_argument("a progress record must be a JSON object");
    GameData out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string why;
        // Reusing the text rules keeps JSON as strict as the tool: "5" (a string) or 3.5 for an
        // int field are refused rather than coerced.
        if (!setGameDataField(out, it.key(), it.value().dump(), &why)) {
            throw std::invalid_argument(why);
        }
    }
    g = out;
}

}  // namespace fd
