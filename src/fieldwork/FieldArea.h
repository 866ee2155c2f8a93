#pragma once
// Where a field lies on the ground: the box of its trigger volume, in the field's own frame
// (u across, v along the way in, both in metres from its middle).
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/SceneObject.h"

namespace fd {

struct FieldArea {
    const eng::SceneObject* field = nullptr;
    glm::vec2 half{0.0f};    // metres
    glm::vec2 centre{0.0f};  // the box's middle, off the object's origin

    // A world point in the field's frame: (u, v).
    glm::vec2 local(const glm::vec3& world) const;
    // True when the point lies on the field, at least `inset` metres inside its edge.
    bool contains(const glm::vec3& world, float inset = 0.0f) const;
};

// The first shown one of `fields` that has a box trigger volume.
std::optional<FieldArea> shownField(const std::vector<eng::Ref<eng::SceneObject>>& fields);

}  // namespace fd
