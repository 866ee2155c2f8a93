#include "gameplay/GuidanceMarker.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>

#include "fieldwork/WorkLeft.h"
#include "gameplay/ArrivalArea.h"
#include "gameplay/GameController.h"
#include "gameplay/PathArrow.h"
#include "model/LevelTask.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GroundPlane.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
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
    v.field("keepClearOf", keepClearOf);
    v.field("workAreas", workAreas);
    v.field("levelTask", levelTask);
    v.field("lookAhead", lookAhead);
    v.field("topInset", topInset);
    v.field("height", height);
    v.field("lowestHeight", lowestHeight);
    v.field("markerSize", markerSize);
    v.field("arriveDistance", arriveDistance);
}

eng::SceneObject* GuidanceMarker::pick(eng::SceneObject& vehicle) {
    for (auto& t : targets) {
        if (!t || !t->activeInHierarchy()) continue;
        if (std::find(reached_.begin(), reached_.end(), t) != reached_.end()) continue;
        // A machine is done once it rides on the vehicle, a place once the vehicle gets
        // there. Places have trigger volumes too, so the kind is said in the scene data.
        bool machine = std::find(machines.begin(), machines.end(), t) != machines.end();
        bool done = machine ? t->transform().isChildOf(vehicle.transform())
                            : arrived(*t, vehicle.transform().position());
        if (done) {
            reached_.push_back(t);
            continue;
        }
        return t.get();
    }
    return nullptr;
}

bool GuidanceMarker::arrived(const eng::SceneObject& place, const glm::vec3& at) const {
    auto* area = place.getComponent<ArrivalArea>();
    if (!area || !area->enabled())
        return eng::plane::groundDistance(place.transform().position(), at) < arriveDistance;
    glm::vec3 local =
        glm::inverse(place.transform().rotation()) * (at - place.transform().position());
    return std::abs(local.x) <= area->size.x * 0.5f && std::abs(local.z) <= area->size.y * 0.5f;
}

namespace {

// The point of a piece's volume nearest `from` on the ground, `inset` metres inside its edge
// (a small round mark is its middle).
glm::vec3 nearestOn(const eng::SceneObject& piece, const glm::vec3& from, float inset) {
    const eng::Transform& t = piece.transform();
    auto* box = piece.getComponent<eng::BoxCollider>();
    if (!box) return t.position();
    const glm::vec3 s = t.lossyScale();
    const glm::vec2 centre{box->center.x * s.x, box->center.z * s.z};
    const glm::vec2 half = glm::max(
        glm::vec2(box->size.x * std::abs(s.x), box->size.z * std::abs(s.z)) * 0.5f -
            glm::vec2(inset),
        glm::vec2(0.0f));
    const glm::vec3 local = glm::inverse(t.rotation()) * (from - t.position());
    const glm::vec2 p = glm::clamp(glm::vec2(local.x, local.z), centre - half, centre + half);
    return t.position() + t.rotation() * glm::vec3(p.x, 0.0f, p.y);
}

// How high what stands on a piece reaches over its ground (the crop, not the stubble).
float topOf(const eng::SceneObject& piece) {
    auto* r = piece.getComponent<eng::Renderer>();
    if (!r) return 0.0f;
    float top = 0;
    for (const auto& shape : r->shapes)
        top = std::max(top, shape.position.y + std::abs(shape.scale.y) * 0.5f);
    return top * std::abs(piece.transform().lossyScale().y);
}

}  // namespace

glm::vec3 GuidanceMarker::aheadOf(const eng::SceneObject& vehicle) const {
    // A point ahead, so the piece under the vehicle (the plough counts it as it leaves) loses
    // to the one it is heading for.
    glm::vec3 f = vehicle.transform().forward();
    f.y = 0;
    glm::vec3 at = vehicle.transform().position();
    if (glm::dot(f, f) > 1e-6f) at += glm::normalize(f) * lookAhead;
    return at;
}

eng::SceneObject* GuidanceMarker::nearestLeft(const eng::SceneObject& vehicle) const {
    if (levelTask && levelTask->workDone) return nullptr;
    const glm::vec3 at = aheadOf(vehicle);
    eng::SceneObject* best = nullptr;
    float bestDistance = 0;
    // The nearest by its nearest part: a wide patch beside the vehicle beats a small one whose
    // middle happens to be closer.
    for (eng::SceneObject* piece : fd::workLeft(workAreas)) {
        float d = eng::plane::groundDistance(nearestOn(*piece, at, 0.0f), at);
        if (!best || d < bestDistance) {
            best = piece;
            bestDistance = d;
        }
    }
    return best;
}

void GuidanceMarker::show(bool markerOn, bool labelOn) {
    if (marker && marker->activeSelf() != markerOn) marker->setActive(markerOn);
    if (distanceLabel && distanceLabel->object().activeSelf() != labelOn)
        distanceLabel->object().setActive(labelOn);
}

eng::SceneObject* GuidanceMarker::target() {
    long long frame = engine().time().frameCount();
    if (pickedFrame_ == frame) return current_.get();
    pickedFrame_ = frame;
    eng::SceneObject* vehicle = this->vehicle();
    eng::SceneObject* t = vehicle ? pick(*vehicle) : nullptr;
    bool work = false;
    if (!t && vehicle) {
        t = nearestLeft(*vehicle);
        work = t != nullptr;
    }
    if (!work) {
        spotOf_ = {};
    } else if (spotOf_.get() != t) {
        pickSpot(*t, vehicle->transform().position());
    }
    current_ = t;
    return t;
}

void GuidanceMarker::pickSpot(eng::SceneObject& piece, const glm::vec3& from) {
    // A metre in from the edge nearest the vehicle: plainly on the piece, and close.
    spotOf_ = eng::Ref<eng::SceneObject>(&piece);
    spot_ = nearestOn(piece, from, 1.0f);
    spotTop_ = topOf(piece);
}

glm::vec3 GuidanceMarker::destination() {
    eng::SceneObject* t = target();
    if (!t) return glm::vec3(0.0f);
    return spotOf_.get() == t ? spot_ : t->transform().position();
}

eng::SceneObject* GuidanceMarker::vehicle() const {
    eng::SceneObject* v =
        followCamera && followCamera->target ? followCamera->target.get() : nullptr;
    return v && v->activeInHierarchy() ? v : nullptr;
}

void GuidanceMarker::onFrame() {
    eng::SceneObject* target = this->target();
    eng::SceneObject* vehicle = this->vehicle();
    if (!target || !vehicle) return show(false, false);
    const glm::vec3 at = destination();
    const float metres = eng::plane::groundDistance(at, vehicle->transform().position());
    // Over a piece of work it stays down near what stands on it, so it reads as on the piece
    // (from high up a close one seems to hang over the ground beyond); far off it rises.
    float high = height;
    if (spotOf_.get() == target)
        high = std::min(height, spotTop_ + std::max(kOverWork, metres * kRisePerMetre));
    // Game time runs on under the pause panel; the bob, which only catches the eye, does not.
    bool paused = GameController::instance && GameController::instance->paused();
    if (!paused) bob_ = std::fmod(bob_ + engine().time().deltaTime(), 2.0f);
    glm::vec3 over =
        at + glm::vec3(0.0f, hangHeight(at, high) + kBob * std::sin(bob_ * 3.14159265f), 0.0f);
    if (marker) marker->transform().setPosition(over);
    bool onScreen = distanceLabel && placeLabel(over, at);
    if (onScreen) {
        distanceLabel->text = fmt::format("{} m", static_cast<int>(std::lround(metres)));
    }
    show(true, onScreen);
}

std::optional<glm::vec2> GuidanceMarker::viewPoint(const glm::vec3& world) const {
    auto* cam = followCamera ? followCamera->object().getComponent<eng::Camera>() : nullptr;
    if (!cam) return std::nullopt;
    const eng::Transform& ct = followCamera->transform();
    glm::vec3 local = glm::inverse(ct.rotation()) * (world - ct.position());
    if (local.z <= 0.5f) return std::nullopt;  // behind the camera, or too close to tell
    float w = static_cast<float>(std::max(1, engine().ui().screenWidth()));
    float h = static_cast<float>(std::max(1, engine().ui().screenHeight()));
    float t = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    return glm::vec2{local.x / (local.z * t * (w / h)), local.y / (local.z * t)};
}

// High over a far target, so it shows over whatever stands between; over a close one the
// camera looks down past that height, so the marker comes down to stay in view with it.
float GuidanceMarker::hangHeight(const glm::vec3& at, float high) const {
    auto inside = [&](float h) {
        auto n = viewPoint(at + glm::vec3(0.0f, h, 0.0f));
        return n && std::abs(n->x) <= 0.9f && std::abs(n->y) <= 0.9f;
    };
    auto fits = [&](float h) { return inside(h - kBob) && inside(h + kBob + markerSize); };
    float low = std::clamp(lowestHeight, 0.0f, high);
    if (fits(high) || !fits(low)) return high;
    float lo = low, hi = high;  // lo fits, hi does not
    for (int i = 0; i < 12; ++i) {
        float mid = 0.5f * (lo + hi);
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

// Puts the label just under the marker's point on screen; when that point is out of view,
// at the screen's edge on the side of the destination `at`. False when the label cannot be
// placed (no camera, no layout).
bool GuidanceMarker::placeLabel(const glm::vec3& world, const glm::vec3& at) {
    eng::SceneObject& label = distanceLabel->object();
    auto* cam = followCamera->object().getComponent<eng::Camera>();
    auto* rt = label.getComponent<eng::RectTransform>();
    eng::Transform* parent = label.transform().parent();
    auto area = parent ? engine().ui().screenRect(parent->object()) : std::nullopt;
    if (!cam || !rt || !area) return false;
    float w = static_cast<float>(std::max(1, engine().ui().screenWidth()));
    float h = static_cast<float>(std::max(1, engine().ui().screenHeight()));
    auto n = viewPoint(world);
    bool inView = n && std::abs(n->x) <= 0.95f && std::abs(n->y) <= 0.95f;
    float s = std::max(engine().ui().scaleOf(label), 1e-3f);
    glm::vec2 half = rt->sizeDelta * s * 0.5f;
    float px, py;  // pixels, y down
    if (inView) {
        px = (n->x + 1.0f) * 0.5f * w;
        py = (1.0f - n->y) * 0.5f * h + 40.0f * s;  // under the point
    } else {
        // Out of view: at the screen's edge on the side the destination lies on, where a ray
        // from the middle of the screen towards it leaves the screen; behind the camera,
        // level with the middle.
        const eng::Transform& ct = followCamera->transform();
        glm::vec3 local = glm::inverse(ct.rotation()) * (at - ct.position());
        auto m = viewPoint(at);
        glm::vec2 d = m ? *m : glm::vec2(local.x >= 0 ? 1.0f : -1.0f, 0.0f);
        if (std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f) d = {1.0f, 0.0f};
        d /= std::max(std::abs(d.x), std::abs(d.y));
        px = (d.x + 1.0f) * 0.5f * w;
        py = (1.0f - d.y) * 0.5f * h;
        px = std::clamp(px, half.x + 8.0f * s, w - half.x - 8.0f * s);
        py = std::clamp(py, half.y + 8.0f * s, h - half.y - 8.0f * s);
    }
    glm::vec2 p = clearOfWidgets({px, py}, half);
    px = p.x;
    py = p.y;
    rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
    rt->anchoredPosition = {(px - area->x) / s, -(py - area->y) / s};
    return true;
}

// Moves a label (centre and half size in pixels, y down) to the nearest spot on screen where
// it overlaps no shown widget: from where it is, it tries the four ways out of whatever it
// overlaps, and from those the ways out of the next one, a few steps deep.
glm::vec2 GuidanceMarker::clearOfWidgets(glm::vec2 c, glm::vec2 half) const {
    const auto& ui = engine().ui();
    const float scale = std::max(ui.scaleOf(distanceLabel->object()), 1e-3f);
    const float gap = 6.0f * scale;
    const glm::vec2 screen{static_cast<float>(ui.screenWidth()),
                           static_cast<float>(ui.screenHeight())};
    auto onScreen = [&](glm::vec2 p) {
        glm::vec2 lo = half + glm::vec2(0.0f, std::max(0.0f, topInset) * scale);
        return glm::clamp(p, lo, glm::max(lo, screen - half));
    };
    // Each widget grown by the label's half size and a gap: the label's centre must stay out.
    std::array<std::pair<glm::vec2, glm::vec2>, 32> blocked;
    size_t n = 0;
    for (const auto& w : keepClearOf) {
        if (n == blocked.size()) break;
        if (!w || !ui.shown(*w)) continue;
        auto r = ui.screenRect(*w);
        if (!r || r->w <= 0 || r->h <= 0) continue;
        blocked[n++] = {{r->x - gap - half.x, r->y - gap - half.y},
                        {r->x + r->w + gap + half.x, r->y + r->h + gap + half.y}};
    }
    // The cone over the driven vehicle's hood is the other half of the cue: not under it.
    if (eng::SceneObject* v = vehicle(); v && n < blocked.size()) {
        for (auto* arrow : v->getComponentsInChildren<PathArrow>(false)) {
            if (!arrow->spriteColor || !arrow->spriteColor->enabled()) continue;
            auto q = viewPoint(arrow->transform().position());
            if (!q) continue;
            glm::vec2 at{(q->x + 1.0f) * 0.5f * screen.x, (1.0f - q->y) * 0.5f * screen.y};
            glm::vec2 r = glm::vec2(kConeClear * scale) + half;
            blocked[n++] = {at - r, at + r};
            break;
        }
    }
    auto firstHit = [&](glm::vec2 p) -> int {
        for (size_t i = 0; i < n; ++i)
            if (p.x > blocked[i].first.x && p.x < blocked[i].second.x && p.y > blocked[i].first.y &&
                p.y < blocked[i].second.y)
                return static_cast<int>(i);
        return -1;
    };
    const glm::vec2 want = onScreen(c);
    std::array<glm::vec2, 85> open;  // 1 + 4 + 16 + 64: three steps deep
    size_t count = 0, next = 0;
    open[count++] = want;
    glm::vec2 best = want;
    float bestDistance = -1;
    while (next < count) {
        glm::vec2 p = open[next++];
        int hit = firstHit(p);
        if (hit < 0) {
            float d = glm::length(p - want);
            if (bestDistance < 0 || d < bestDistance) {
                best = p;
                bestDistance = d;
            }
            continue;
        }
        const auto& [lo, hi] = blocked[hit];
        for (glm::vec2 way : {glm::vec2{lo.x, p.y}, glm::vec2{hi.x, p.y}, glm::vec2{p.x, lo.y},
                              glm::vec2{p.x, hi.y}})
            if (count < open.size()) open[count++] = onScreen(way);
    }
    return best;
}

}  // namespace fd
