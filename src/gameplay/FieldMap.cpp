#include "gameplay/FieldMap.h"

#include <algorithm>
#include <cmath>

#include "fieldwork/FieldArea.h"
#include "fieldwork/WorkLeft.h"
#include "model/LevelTask.h"
#include "platform/Shown.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/FollowCamera.h"

namespace fd {

void FieldMap::fields(eng::FieldVisitor& v) {
    v.field("followCamera", followCamera);
    v.field("fieldAreas", fieldAreas);
    v.field("workAreas", workAreas);
    v.field("levelTask", levelTask);
    v.field("showWith", showWith);
    v.field("map", map);
    v.field("area", area);
    v.field("dots", dots);
    v.field("vehicle", vehicle);
    v.field("minDot", minDot);
    v.field("dotShare", dotShare);
}

void FieldMap::onFrame() {
    auto field = shownField(fieldAreas);
    std::vector<eng::SceneObject*> left =
        levelTask && !levelTask->workDone ? workLeft(workAreas) : std::vector<eng::SceneObject*>{};
    eng::SceneObject* driven =
        followCamera && followCamera->target ? followCamera->target.get() : nullptr;
    auto* box = area ? area->getComponent<eng::RectTransform>() : nullptr;
    bool on = field && box && !left.empty() && showWith && showWith->activeInHierarchy();
    setShown(map.get(), on);
    if (!on) return;

    // Field metres to map units; u across is x, v along the way in is y (up).
    const glm::vec2 size = box->sizeDelta;
    const glm::vec2 k = size / (field->half * 2.0f);
    auto place = [&](eng::SceneObject& o, glm::vec2 at, glm::vec2 extent) {
        if (auto* rt = o.getComponent<eng::RectTransform>()) {
            rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = at;
            rt->sizeDelta = extent;
        }
    };
    int i = 0;
    if (dots) {
        const auto& pool = dots->transform().children();
        for (eng::SceneObject* piece : left) {
            if (i >= static_cast<int>(pool.size())) break;
            glm::vec2 extent{minDot};
            if (auto* c = piece->getComponent<eng::BoxCollider>()) {
                glm::vec3 s = piece->transform().lossyScale();
                glm::vec2 piece2{c->size.x * std::abs(s.x), c->size.z * std::abs(s.z)};
                extent = glm::max(extent, piece2 * k * std::clamp(dotShare, 0.1f, 1.0f));
            }
            eng::SceneObject& dot = pool[i++]->object();
            place(dot, field->local(piece->transform().position()) * k, extent);
            setShown(&dot, true);
        }
        for (size_t j = i; j < pool.size(); ++j) setShown(&pool[j]->object(), false);
    }
    shown_ = i;

    setShown(vehicle.get(), driven != nullptr);
    if (!driven || !vehicle) return;
    // Off the field it keeps to the map's edge on its side, so the way back shows.
    glm::vec2 at = glm::clamp(field->local(driven->transform().position()) * k, -size * 0.5f,
                              size * 0.5f);
    auto* rt = vehicle->getComponent<eng::RectTransform>();
    if (rt) {
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = at;
    }
    glm::vec3 f = glm::inverse(field->field->transform().rotation()) * driven->transform().forward();
    float heading = std::atan2(f.x, f.z);  // clockwise from up the field
    vehicle->transform().setLocalEulerAngles({0.0f, 0.0f, -glm::degrees(heading)});
}

}  // namespace fd
