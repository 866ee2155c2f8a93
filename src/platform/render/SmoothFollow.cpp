/*
 * Each frame eases the object towards a point behind and above its target, then turns it to look
 * at the target.
 */
#include "platform/render/SmoothFollow.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace eng {

void SmoothFollow::fields(FieldVisitor& v) {
    v.field("target", target);
    v.field("distance", distance);
    v.field("height", height);
    v.field("damping", damping);
    v.field("heightDamping", heightDamping);
    v.field("lookHeight", lookHeight);
}

void SmoothFollow::onFrame() {
    follow(engine().time().deltaTime());
}

void SmoothFollow::follow(float dt) {
    if (!target || dt <= 0) return;
    Transform& t = transform();
    const Transform& to = target->transform();
    glm::vec3 aim = to.position();
    glm::vec3 back = to.forward();
    back.y = 0;
    // A target facing straight up or down leaves no ground direction, and normalizing zero would
    // give NaN, so world +z stands in.
    if (glm::dot(back, back) < 1e-6f) back = {0, 0, 1};
    glm::vec3 want = aim - glm::normalize(back) * distance;
    glm::vec3 p = t.position();
    // Frame-rate independent easing: the same path at 30 or 144 frames a second.
    float k = 1.0f - std::exp(-damping * dt);
    // With a damping of 2, one step of 1/30 s and two of 1/60 s both cover about 6.4% of the gap.
    float kh = 1.0f - std::exp(-heightDamping * dt);
    p.x += (want.x - p.x) * k;
    p.z += (want.z - p.z) * k;
    p.y += (aim.y + height - p.y) * kh;
    t.setPosition(p);
    t.lookAt(aim + glm::vec3(0, lookHeight, 0));
}

}  // namespace eng
