#pragma once
// What of a field's work is still to do, read from the objects a player sees: the pieces of a
// level (ploughing, watering) until they are counted, and the pick-ups (seed arrows, standing
// crop) until the machine takes them.
#include <vector>

#include "platform/SceneObject.h"

namespace fd {

// True for a child of a work area that still waits for the machine.
bool stillToDo(const eng::SceneObject& child);

// The children of the shown areas among `areas` that are still to do.
std::vector<eng::SceneObject*> workLeft(const std::vector<eng::Ref<eng::SceneObject>>& areas);

}  // namespace fd
