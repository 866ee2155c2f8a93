/*
 * Tests world points against a field that may be turned: shownField builds the area from a box
 * collider, local takes a point into its frame, and contains compares it with the half size.
 */
#include "fieldwork/FieldArea.h"

#include <cmath>

#include "platform/physics/Collider.h"

namespace fd {

glm::vec2 FieldArea::local(const glm::vec3& world) const {
    const eng::Transform& t = field->transform();
    // Only the rotation is undone, not the scale, so the result stays in metres; shownField has
    // already put the scale into half and centre.
    glm::vec3 l = glm::inverse(t.rotation()) * (world - t.position());
    return glm::vec2(l.x, l.z) - centre;
}

bool FieldArea::contains(const glm::vec3& world, float inset) const {
    glm::vec2 l = local(world);
    return std::abs(l.x) <= half.x - inset && std::abs(l.y) <= half.y - inset;
}

std::optional<FieldArea> shownField(const std::vector<eng::Ref<eng::SceneObject>>& fields) {
    for (const auto& f : fields) {
        if (!f || !f->activeInHierarchy()) continue;
        auto* box = f->getComponent<eng::BoxCollider>();
        if (!box) continue;
        glm::vec3 s = f->transform().lossyScale();
        return FieldArea{f.get(),
                         {box->size.x * std::abs(s.x) * 0.5f, box->size.z * std::abs(s.z) * 0.5f},
                         {box->center.x * s.x, box->center.z * s.z}};
    }
    return std::nullopt;
}

}  // namespace fd
