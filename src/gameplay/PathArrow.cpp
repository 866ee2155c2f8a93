#include "gameplay/PathArrow.h"

#include "model/LevelManager.h"
#include "platform/SceneObject.h"
#include "platform/render/Renderer.h"

namespace fd {

void PathArrow::fields(eng::FieldVisitor& v) {
    v.field("destination", destination);
    v.field("spriteColor", spriteColor);
}

void PathArrow::onFrame() {
    if (!LevelManager::instance) return;
    int i = static_cast<int>(LevelManager::instance->mode) - 1;
    if (i < 0 || i >= static_cast<int>(destination.size()) || !destination[i]) return;
    glm::vec3 from = transform().position();
    glm::vec3 to = destination[i]->transform().position();
    glm::quat look = eng::lookRotation(to - from);
    // Keeps the arrow lying flat (x fixed) while it swings towards the goal.
    glm::quat q = glm::normalize(glm::quat(look.w, -99.0f, 0.0f, look.z));
    transform().setRotation(q);
    float z = transform().eulerAngles().z;
    if (spriteColor) spriteColor->color = z > 90.0f ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1);
}

}  // namespace fd
