#include "platform/SceneLoaderValues.h"

namespace eng {
namespace sceneload {

bool readFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

bool readVec(const json& j, float* out, int n) {
    if (j.is_number() && n >= 3) {  // uniform scale shorthand
        for (int i = 0; i < n; ++i) out[i] = j.get<float>();
        return true;
    }
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i)
        if (!readFloat(j[i], out[i])) return false;
    return true;
}

}  // namespace sceneload
}  // namespace eng
