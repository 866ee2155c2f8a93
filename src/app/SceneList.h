#pragma once
#include <vector>

#include "platform/SceneManager.h"

namespace fd {

// The build list: every scene the game can load, by name and build index.
std::vector<eng::BuildEntry> sceneList();

}  // namespace fd
