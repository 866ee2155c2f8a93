#include "gameplay/GuidanceMarker.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/physics/GroundPlane.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/FollowCamera.h"

namespace fd {

void GuidanceMarker::fields(eng::FieldVisitor& v) {
    v.field("followCamera", followCamera);
    v.field("targets", targets);
    v.field("machines", machines);
    v.field("marker", marker);
    v.field("distanceLabel", distanceLabel);
    v.field("height", height);
    v.field("arriveDistance", arriveDistance);
}

eng::SceneObject* GuidanceMarker::pick(eng::SceneObject& vehicle) {
    for (auto& t : targets) {
        if (!t || !t->activeInHierarchy()) continue;
        if (std::find(reached_.begin(), reached_.end(), t) != reached_.end()) continue;
        // A machine is done once it rides on the vehicle, a place once the vehicle gets
        // close. Places have trigger volumes too, so the kind is said in the scene data.
        bool machine = std::find(machines.begin(), machines.end(), t) != machines.end();
        bool done =
            machine ? t->transform().isChildOf(vehicle.transform())
                    : eng::plane::groundDistance(t->transform().position(),
                                                 vehicle.transform().position()) < arriveDistance;
        if (done) {
            reached_.push_back(t);
            continue;
        }
        return t.get();
    }
    return nullptr;
}

void GuidanceMarker::show(bool markerOn, bool labelOn) {
    if (marker && marker->activeSelf() != markerOn) marker->setActive(markerOn);
    if (distanceLabel && distanceLabel->object().activeSelf() != labelOn)
        distanceLabel->object().setActive(labelOn);
}

void GuidanceMarker::onFrame() {
    eng::SceneObject* vehicle =
        followCamera && followCamera->target ? followCamera->target.get() : nullptr;
    eng::SceneObject* target = vehicle && vehicle->activeInHierarchy() ? pick(*vehicle) : nullptr;
    current_ = target;
    if (!target) return show(false, false);
    glm::vec3 at = target->transform().position();
    bob_ = std::fmod(bob_ + engine().time().deltaTime(), 2.0f);
    glm::vec3 over = at + glm::vec3(0.0f, height + 0.4f * std::sin(bob_ * 3.14159265f), 0.0f);
    if (marker) marker->transform().setPosition(over);
    bool onScreen = distanceLabel && placeLabel(over);
    if (onScreen) {
        float metres = eng::plane::groundDistance(at, vehicle->transform().position());
        distanceLabel->text = fmt::format("{} m", static_cast<int>(std::lround(metres)));
    }
    show(true, onScreen);
}

// Puts the label just under the marker's point on screen; when that point is out of view,
// towards the side the target lies on. False when the label cannot be placed (no camera,
// no layout).
bool GuidanceMarker::placeLabel(const glm::vec3& world) {
    eng::SceneObject& label = distanceLabel->object();
    auto* cam = followCamera->object().getComponent<eng::Camera>();
    auto* rt = label.getComponent<eng::RectTransform>();
    eng::Transform* parent = label.transform().parent();
    auto area = parent ? engine().ui().screenRect(parent->object()) : std::nullopt;
    if (!cam || !rt || !area) return false;
    const eng::Transform& ct = followCamera->transform();
    glm::vec3 local = glm::inverse(ct.rotation()) * (world - ct.position());
    float w = static_cast<float>(std::max(1, engine().ui().screenWidth()));
    float h = static_cast<float>(std::max(1, engine().ui().screenHeight()));
    float t = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    glm::vec2 n{0.0f};
    bool inView = local.z > 0.5f;
    if (inView) n = {local.x / (local.z * t * (w / h)), local.y / (local.z * t)};
    inView = inView && std::abs(n.x) <= 0.95f && std::abs(n.y) <= 0.95f;
    float px, py;  // pixels, y down
    if (inView) {
        px = (n.x + 1.0f) * 0.5f * w;
        py = (1.0f - n.y) * 0.5f * h + 40.0f * engine().ui().scaleOf(label);  // under the point
    } else {
        // Out of view: towards the side it lies on, in the band under the top row of the
        // HUD and inside the side columns of controls.
        float side = local.x >= 0 ? 1.0f : -1.0f;
        px = (0.7f * side + 1.0f) * 0.5f * w;
        py = 0.31f * h;
    }
    float s = std::max(engine().ui().scaleOf(label), 1e-3f);
    rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
    rt->anchoredPosition = {(px - area->x) / s, -(py - area->y) / s};
    return true;
}

}  // namespace fd
