#pragma once
// Building objects from scene data: prefab instances (with their overrides) and repeats
// expand into plain objects, whose keys and components are then read.
#include "platform/SceneLoaderContext.h"

namespace eng {

class SceneLoader;
class Transform;

namespace sceneload {

// Builds `in` (and its children) under `parent`, whose place is `parentPath`: "file: /A/B",
// or "file: " for a root (no parent).
void buildObject(SceneLoader& loader, Context& ctx, const json& in, Transform* parent,
                 const Where& parentPath);

}  // namespace sceneload
}  // namespace eng
