#pragma once
// Makes a guidance place a stretch of ground rather than a point: the vehicle has arrived once
// it stands inside the `size` (across x, along z) rectangle centred on the object and turned
// with it. A field's entry is its whole near edge, so a tractor that comes in at a corner has
// arrived too, and one still short of the field has not.
#include <glm/glm.hpp>

#include "platform/SceneObject.h"

namespace fd {

class ArrivalArea : public eng::Component {
  public:
    glm::vec2 size{10.0f, 10.0f};
    void fields(eng::FieldVisitor& v) override { v.field("size", size); }
};

// True once `at` is inside the place's enabled ArrivalArea or, without one, within
// `distance` of it on the ground.
bool arrivedAt(const eng::SceneObject& place, const glm::vec3& at, float distance);

}  // namespace fd
