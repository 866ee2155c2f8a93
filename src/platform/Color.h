#pragma once
// Colours as scene data and materials.json write them: "#rrggbb", "#rrggbbaa", [r, g, b] or
// [r, g, b, a] with components 0..1.
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace eng {

// False (and `out` untouched) when `j` is none of the forms above.
bool parseColor(const nlohmann::json& j, glm::vec4& out);

}  // namespace eng
