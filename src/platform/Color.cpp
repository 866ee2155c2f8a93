/*
 * Reads a colour from JSON into a local vector and copies it out only after the last component has
 * passed, so a bad digit halfway changes nothing for the caller.
 */
#include "platform/Color.h"

#include <nlohmann/json.hpp>
#include <string>

namespace eng {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool parseColor(const nlohmann::json& j, glm::vec4& out) {
    // Alpha stays 1 for the forms that have none.
    glm::vec4 c{1.0f};
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            // The pairs start at 1, 3, 5 and 7: "80" gives 8 * 16 + 0 = 128, stored as 128 / 255,
            // about 0.502.
            const int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) return false;
            c[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
    } else {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            c[static_cast<int>(i)] = j[i].get<float>();
        }
    }
    out = c;
    return true;
}

}  // namespace eng
