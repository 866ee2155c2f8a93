/*
 * Turns the object's transform into a half-transparent box for the debug overlay.
 */
#include "gameplay/GizmosTrig.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/SceneObject.h"

namespace fd {

eng::GizmoBox GizmosTrig::gizmo() const {
    const eng::Transform& t = object().transform();
    // Scale applies first, then rotation, then translation; another order would skew the box or
    // shift its centre.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
                  glm::scale(glm::mat4(1.0f), t.localScale);
    return {m, {0.0f, 0.9f, 1.0f, 0.5f}};
}

}  // namespace fd
