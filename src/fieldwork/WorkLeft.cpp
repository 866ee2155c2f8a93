#include "fieldwork/WorkLeft.h"

#include "fieldwork/FieldCounter.h"

namespace fd {

bool stillToDo(const eng::SceneObject& child) {
    if (!child.activeInHierarchy()) return false;
    if (auto* piece = child.getComponent<FieldCounter>()) return !piece->isDone();
    // Pick-ups are hidden once taken; the stubble under a crop is not one.
    return child.tag == "Arrow" || child.tag == "Crop";
}

std::vector<eng::SceneObject*> workLeft(const std::vector<eng::Ref<eng::SceneObject>>& areas) {
    std::vector<eng::SceneObject*> out;
    for (const auto& area : areas) {
        if (!area || !area->activeInHierarchy()) continue;
        for (eng::Transform* child : area->transform().children())
            if (stillToDo(child->object())) out.push_back(&child->object());
    }
    return out;
}

}  // namespace fd
