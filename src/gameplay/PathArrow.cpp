#include "gameplay/PathArrow.h"

#include "gameplay/GuidanceMarker.h"
#include "model/LevelManager.h"
#include "platform/SceneObject.h"
#include "platform/render/Renderer.h"

namespace fd {

void PathArrow::fields(eng::FieldVisitor& v) {
    v.field("destination", destination);
    v.field("spriteColor", spriteColor);
    v.field("guidance", guidance);
}

void PathArrow::onFrame() {
    eng::SceneObject* goal = nullptr;
    // Ahead or behind is judged against the vehicle carrying the arrow.
    const eng::Transform* carrier = transform().parent() ? transform().parent() : &transform();
    if (guidance) {
        // Only the driven vehicle's arrow shows: a parked one would be a second cue.
        bool driven = guidance->vehicle() == &carrier->object();
        goal = driven ? guidance->target() : nullptr;
        if (spriteColor && spriteColor->enabled() != (goal != nullptr))
            spriteColor->setEnabled(goal != nullptr);
    } else if (LevelManager::instance) {
        int i = static_cast<int>(LevelManager::instance->mode) - 1;
        if (i >= 0 && i < static_cast<int>(destination.size())) goal = destination[i].get();
    }
    if (!goal) return;
    glm::vec3 from = transform().position();
    // Where the marker leads, on a piece of work too, so the two show one destination.
    glm::vec3 to = guidance ? guidance->destination() : goal->transform().position();
    glm::vec3 flat{to.x - from.x, 0.0f, to.z - from.z};
    if (glm::dot(flat, flat) < 1e-6f) return;  // standing on the goal: keep the last pose
    // Lies flat and turns about the vertical only, towards the goal.
    transform().setRotation(eng::lookRotation(glm::normalize(flat)));
    glm::vec3 f = carrier->forward();
    bool ahead = f.x * flat.x + f.z * flat.z >= 0.0f;
    if (spriteColor) spriteColor->color = ahead ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1);
}

}  // namespace fd
