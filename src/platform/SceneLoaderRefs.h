#pragma once
// Resolving what a scene's fields name, once every object exists: references by path and
// widget bindings to named operations or the engine's own actions.
#include "platform/SceneLoaderContext.h"

namespace eng {
namespace sceneload {

void resolveRefs(Context& ctx);
void resolveBindings(Context& ctx);

}  // namespace sceneload
}  // namespace eng
