/*
 * Redraws the whole map each frame from the field shown, the pieces left and the follow camera's
 * target. Positions are taken in the field's own frame, scaled to canvas units by one factor and
 * turned by the camera's heading, so field, dots and arrow stay in step. Dots come from a fixed
 * pool of children, and those not needed are hidden.
 */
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
    v.field("margin", margin);
    v.field("dotShare", dotShare);
}

void FieldMap::onFrame() {
    auto field = shownField(fieldAreas);
    // A finished or absent task gives an empty list, which also keeps the map hidden below.
    std::vector<eng::SceneObject*> left =
        levelTask && !levelTask->workDone ? workLeft(workAreas) : std::vector<eng::SceneObject*>{};
    eng::SceneObject* driven =
        followCamera && followCamera->target ? followCamera->target.get() : nullptr;
    auto* frame = map ? map->getComponent<eng::RectTransform>() : nullptr;
    auto* box = area ? area->getComponent<eng::RectTransform>() : nullptr;
    bool on = field && frame && box && !left.empty() && showWith && showWith->activeInHierarchy();
    setShown(map.get(), on);
    if (!on) return;

    // Heading up: the map turns with the camera, so what is on the player's left on the screen
    // is on the left of the map too. Scaled so the field fits the frame at any angle.
    const glm::quat toField = glm::inverse(field->field->transform().rotation());
    // Measured in the field's frame: 0 along its z axis, 90 degrees along its x axis.
    auto headingOf = [&](const glm::vec3& worldForward) {
        glm::vec3 f = toField * worldForward;
        return std::atan2(f.x, f.z);  // clockwise from up the field
    };
    const float view = followCamera ? headingOf(followCamera->transform().forward()) : 0.0f;
    const float c = std::cos(view), s = std::sin(view);
    // With the camera looking along the field's x axis, view is 90 degrees and the point (1, 0)
    // turns to (0, 1): what lies ahead is at the top.
    const auto turn = [&](glm::vec2 p) {  // counter-clockwise by the view's heading
        return glm::vec2(p.x * c - p.y * s, p.x * s + p.y * c);
    };
    const glm::vec2 room = frame->sizeDelta - glm::vec2(2.0f * margin);
    // Fits the field's diagonal, its longest extent, so no angle pushes a corner out. Half sizes
    // of 30 and 40 give a half diagonal of 50; with 200 units of room k is 2 and the field is
    // drawn 120 by 160. The floor of 1 keeps k positive when the margins use up the frame.
    const float k = std::max(std::min(room.x, room.y), 1.0f) / (2.0f * glm::length(field->half));
    box->anchorMin = box->anchorMax = box->pivot = {0.5f, 0.5f};
    box->anchoredPosition = {0.0f, 0.0f};
    box->sizeDelta = field->half * 2.0f * k;
    const float turnDeg = glm::degrees(view);
    area->transform().setLocalEulerAngles({0.0f, 0.0f, turnDeg});

    // Turns the offset itself, so the widget's parent must not turn with `area`, or the turn would
    // count twice.
    auto place = [&](eng::SceneObject& o, glm::vec2 fieldAt) {
        if (auto* rt = o.getComponent<eng::RectTransform>()) {
            rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = turn(fieldAt * k);
            return rt;
        }
        return static_cast<eng::RectTransform*>(nullptr);
    };
    int i = 0;
    if (dots) {
        const auto& pool = dots->transform().children();
        for (eng::SceneObject* piece : left) {
            // Pieces beyond the pool's size get no dot.
            if (i >= static_cast<int>(pool.size())) break;
            glm::vec2 extent{minDot};
            if (auto* b = piece->getComponent<eng::BoxCollider>()) {
                glm::vec3 sc = piece->transform().lossyScale();
                // A piece 5 by 2 with k at 2 and a share of 0.8 comes to 8 by 3.2, and a minDot of
                // 6 raises that to 8 by 6.
                glm::vec2 piece2{b->size.x * std::abs(sc.x), b->size.z * std::abs(sc.z)};
                extent = glm::max(extent, piece2 * k * std::clamp(dotShare, 0.1f, 1.0f));
            }
            eng::SceneObject& dot = pool[i++]->object();
            if (auto* rt = place(dot, field->local(piece->transform().position())))
                rt->sizeDelta = extent;
            // Dots turn with the field; a piece's own rotation is not taken into account.
            dot.transform().setLocalEulerAngles({0.0f, 0.0f, turnDeg});
            setShown(&dot, true);
        }
        // Clears dots left from a frame with more pieces to do.
        for (size_t j = i; j < pool.size(); ++j) setShown(&pool[j]->object(), false);
    }
    shown_ = i;

    setShown(vehicle.get(), driven != nullptr);
    if (!driven || !vehicle) return;
    // Off the field it keeps to the field's edge on its side, so the way back shows.
    place(*vehicle, glm::clamp(field->local(driven->transform().position()), -field->half,
                               field->half));
    // Relative to the camera: a vehicle heading 120 degrees under a view of 90 points 30 degrees
    // clockwise. Positive z rotation runs counter-clockwise, hence the minus sign below.
    float heading = headingOf(driven->transform().forward()) - view;
    vehicle->transform().setLocalEulerAngles({0.0f, 0.0f, -glm::degrees(heading)});
}

}  // namespace fd
