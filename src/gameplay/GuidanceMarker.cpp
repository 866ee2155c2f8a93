#include "gameplay/GuidanceMarker.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>

#include "fieldwork/WorkLeft.h"
#include "gameplay/ArrivalArea.h"
#include "gameplay/GameController.h"
#include "gameplay/HitchApproach.h"
#include "gameplay/PathArrow.h"
#include "model/LevelTask.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GroundPlane.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/GroupAlpha.h"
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
    v.field("keepOff", keepOff);
    v.field("stayOff", stayOff);
    v.field("workAreas", workAreas);
    v.field("passAreas", passAreas);
    v.field("levelTask", levelTask);
    v.field("lookAhead", lookAhead);
    v.field("topInset", topInset);
    v.field("height", height);
    v.field("lowestHeight", lowestHeight);
    v.field("markerSize", markerSize);
    v.field("arriveDistance", arriveDistance);
    v.field("seeThroughAlpha", seeThroughAlpha);
    v.field("fadeSeconds", fadeSeconds);
    v.field("maxPictureHeight", maxPictureHeight);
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
        if (auto* way = machine ? t->getComponent<HitchApproach>() : nullptr; way && way->enabled())
            return &way->leadTo(vehicle);
        return t.get();
    }
    return nullptr;
}

bool GuidanceMarker::arrived(const eng::SceneObject& place, const glm::vec3& at) const {
    return arrivedAt(place, at, arriveDistance);
}

namespace {

// The point of a piece's volume nearest `from` on the ground, `inset` metres inside its edge
// (a small round mark is its middle); `midWidth`: on the middle line along the piece.
glm::vec3 nearestOn(const eng::SceneObject& piece, const glm::vec3& from, float inset,
                    bool midWidth = false) {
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
    glm::vec2 p = glm::clamp(glm::vec2(local.x, local.z), centre - half, centre + half);
    if (midWidth) p.x = centre.x;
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
    // A metre in from the edge nearest the vehicle: plainly on the piece, and close. A strip
    // is led to at its middle: from the end of the pass before, a full-lock U-turn lands
    // there, while its near side would draw the player into a turn tighter than the tractor's.
    spotOf_ = eng::Ref<eng::SceneObject>(&piece);
    const eng::Transform* parent = piece.transform().parent();
    bool strip = parent && std::any_of(passAreas.begin(), passAreas.end(),
                                       [&](const auto& a) { return a.get() == &parent->object(); });
    spot_ = nearestOn(piece, from, 1.0f, strip);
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
    frameView_ = cameraView();
    struct Forget {
        std::optional<View>& view;
        ~Forget() { view.reset(); }
    } forget{frameView_};
    eng::SceneObject* target = this->target();
    eng::SceneObject* vehicle = this->vehicle();
    auto project = [this](const glm::vec3& p) { return pixel(p); };
    // What must show through the HUD. The cone over the hood stands still on the picture,
    // so the layout keeps it clear; the marker goes anywhere.
    std::vector<ScreenBox> seen;
    if (!target || !vehicle) {
        fadeWidgets(seen);
        return show(false, false);
    }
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
    float lift = hangHeight(at, high);
    if (marker && !marker->activeSelf()) marker->setActive(true);
    if (marker && spotOf_.get() == target) {
        // Down low it must not stand behind the vehicle the player drives: up until it clears
        // the vehicle's picture, at most as high as over a far target.
        if (auto driven = boxes_.box(*vehicle, project)) {
            for (float h = lift; h < height + kBob; h += 0.25f) {
                lift = h;
                marker->transform().setPosition(at + glm::vec3(0.0f, h - kBob, 0.0f));
                auto shows = boxes_.box(*marker, project);
                if (!shows || !shows->overlaps(*driven)) break;
            }
        }
    }
    glm::vec3 over = at + glm::vec3(0.0f, lift + kBob * std::sin(bob_ * 3.14159265f), 0.0f);
    if (marker) marker->transform().setPosition(over);
    std::optional<ScreenBox> box;
    if (marker) box = fitPicture();
    bool markerOn = true;
    if (box && overControl(*box)) {
        // Low by the camera it would stand over the buttons the player steers with: up until
        // it clears them; where it cannot, it gives way to the cone and the tag.
        markerOn = false;
        for (float h = lift + 0.25f; h <= height + kBob; h += 0.25f) {
            over.y += 0.25f;
            marker->transform().setPosition(over);
            box = fitPicture();
            if (!box || !overControl(*box)) {
                markerOn = true;
                break;
            }
        }
        if (!markerOn) box.reset();
    }
    if (box) seen.push_back(*box);
    fadeWidgets(seen);
    bool onScreen = distanceLabel && placeLabel(over, at, box);
    if (onScreen) {
        distanceLabel->text = fmt::format("{} m", static_cast<int>(std::lround(metres)));
    }
    show(markerOn, onScreen);
}

bool GuidanceMarker::overControl(const ScreenBox& box) const {
    const auto& ui = engine().ui();
    for (const auto& w : stayOff) {
        if (!w || !ui.shown(*w)) continue;
        auto r = ui.screenRect(*w);
        if (!r) continue;
        const float graze = kGraze * ui.scaleOf(*w);
        ScreenBox control{{r->x + graze, r->y + graze}, {r->x + r->w - graze, r->y + r->h - graze}};
        if (control.overlaps(box)) return true;
    }
    return false;
}

// Right by the camera the marker would fill a third of the view and hide the way: it shrinks
// round its tip so that its picture stays within maxPictureHeight of the screen. A part too
// close to the camera to show on the picture counts as too big.
std::optional<ScreenBox> GuidanceMarker::fitPicture() {
    eng::Transform& t = marker->transform();
    if (!fullScale_) fullScale_ = t.localScale;
    bool clipped = false;
    auto project = [this, &clipped](const glm::vec3& p) {
        auto q = pixel(p);
        if (!q) clipped = true;
        return q;
    };
    float most =
        std::max(0.0f, maxPictureHeight) * static_cast<float>(engine().ui().screenHeight());
    auto at = [&](float scale) {
        t.localScale = *fullScale_ * scale;
        clipped = false;
        return boxes_.box(*marker, project);
    };
    auto fits = [&](const std::optional<ScreenBox>& b) {
        return !clipped && (most <= 0.0f || !b || b->hi.y - b->lo.y <= most);
    };
    std::optional<ScreenBox> box = at(1.0f);
    if (fits(box) || (!box && !clipped)) return box;
    // The picture grows faster than the scale up close: search the scale, not a ratio.
    float lo = kSmallest, hi = 1.0f;
    if (!fits(at(lo))) return at(lo);
    for (int i = 0; i < 10; ++i) {
        float mid = 0.5f * (lo + hi);
        (fits(at(mid)) ? lo : hi) = mid;
    }
    return at(lo);
}

PathArrow* GuidanceMarker::coneOf(const eng::SceneObject& vehicle) const {
    for (auto* arrow : vehicle.getComponentsInChildren<PathArrow>(false))
        if (arrow->spriteColor && arrow->spriteColor->enabled()) return arrow;
    return nullptr;
}

void GuidanceMarker::onDisable() {
    // Nobody brings a faded widget back once this stops looking.
    for (const auto& w : keepClearOf)
        if (auto* g = w ? w->getComponent<eng::GroupAlpha>() : nullptr) g->alpha = 1.0f;
}

// A widget the marker is behind steps back, so the marker shows through it; once it has
// moved on, the widget comes back. It keeps working meanwhile.
void GuidanceMarker::fadeWidgets(const std::vector<ScreenBox>& seen) {
    const auto& ui = engine().ui();
    float step = fadeSeconds > 0 ? engine().time().unscaledDeltaTime() / fadeSeconds : 1.0f;
    float low = std::clamp(seeThroughAlpha, 0.0f, 1.0f);
    std::vector<const eng::SceneObject*> behind;
    for (const auto& w : keepClearOf) {
        if (!w || !ui.shown(*w)) continue;
        auto r = ui.screenRect(*w);
        if (!r) continue;
        // A graze does not hide anything: only what reaches a little way in counts.
        const float s = ui.scaleOf(*w), graze = kGraze * s;
        ScreenBox widget{{r->x + graze, r->y + graze}, {r->x + r->w - graze, r->y + r->h - graze}};
        auto* img = w->getComponent<eng::Image>();
        float round = img ? std::max(0.0f, img->cornerRadius * s - graze) : 0.0f;
        for (const ScreenBox& b : seen)
            if (widget.overlapsRounded(b, round)) {
                behind.push_back(w.get());
                break;
            }
    }
    // A widget inside one that fades already goes with it, not twice as faint.
    auto fades = [&](const eng::SceneObject& w) {
        if (std::find(behind.begin(), behind.end(), &w) == behind.end()) return false;
        for (eng::Transform* p = w.transform().parent(); p; p = p->parent())
            if (std::find(behind.begin(), behind.end(), &p->object()) != behind.end())
                return false;
        return true;
    };
    for (const auto& w : keepClearOf) {
        if (!w) continue;
        auto* g = w->getComponent<eng::GroupAlpha>();
        bool fade = fades(*w);
        if (!g) {
            if (!fade) continue;
            g = &w->addComponent<eng::GroupAlpha>();
        }
        if (!ui.shown(*w)) {
            g->alpha = 1.0f;  // it comes back whole, not faded from the last time
            continue;
        }
        float want = fade ? low : 1.0f;
        float d = want - g->alpha;
        g->alpha += std::clamp(d, -step * (1.0f - low), step * (1.0f - low));
    }
}

std::optional<GuidanceMarker::View> GuidanceMarker::cameraView() const {
    auto* cam = followCamera ? followCamera->object().getComponent<eng::Camera>() : nullptr;
    if (!cam) return std::nullopt;
    const eng::Transform& ct = followCamera->transform();
    float w = static_cast<float>(std::max(1, engine().ui().screenWidth()));
    float h = static_cast<float>(std::max(1, engine().ui().screenHeight()));
    float t = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    return View{glm::inverse(ct.rotation()), ct.position(), t, w / h, w, h};
}

std::optional<glm::vec2> GuidanceMarker::viewPoint(const glm::vec3& world) const {
    const std::optional<View> v = frameView_ ? frameView_ : cameraView();
    if (!v) return std::nullopt;
    glm::vec3 local = v->toCamera * (world - v->eye);
    if (local.z <= 0.5f) return std::nullopt;  // behind the camera, or too close to tell
    return glm::vec2{local.x / (local.z * v->tanHalf * v->aspect), local.y / (local.z * v->tanHalf)};
}

std::optional<glm::vec2> GuidanceMarker::pixel(const glm::vec3& world) const {
    auto n = viewPoint(world);
    if (!n) return std::nullopt;
    const std::optional<View> v = frameView_ ? frameView_ : cameraView();
    return glm::vec2{(n->x + 1.0f) * 0.5f * v->width, (1.0f - n->y) * 0.5f * v->height};
}

// High over a far target, so it shows over whatever stands between; over a close one the
// camera looks down past that height, so the marker comes down to stay in view with it. It
// keeps below the banner's strip too: nothing can be drawn over the banner.
float GuidanceMarker::hangHeight(const glm::vec3& at, float high) const {
    float top = 0.9f;
    if (distanceLabel) {
        float h = static_cast<float>(std::max(1, engine().ui().screenHeight()));
        float banner = std::max(0.0f, topInset) * engine().ui().scaleOf(distanceLabel->object());
        top = std::min(top, 1.0f - 2.0f * banner / h);
    }
    auto inside = [&](float h) {
        auto n = viewPoint(at + glm::vec3(0.0f, h, 0.0f));
        return n && std::abs(n->x) <= 0.9f && n->y >= -0.9f && n->y <= top;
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

// Puts the label beside the marker on screen; when the marker is out of view, at the
// screen's edge on the side of the destination `at`. False when the label cannot be placed
// (no camera, no layout).
bool GuidanceMarker::placeLabel(const glm::vec3& world, const glm::vec3& at,
                                const std::optional<ScreenBox>& markerBox) {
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
    glm::vec2 p;  // pixels, y down
    if (inView && markerBox) {
        // As near the marker's middle as the marker, the thing under it and the vehicle
        // leave free: mostly just off its side, which wins a tie.
        p = 0.5f * (markerBox->lo + markerBox->hi) + glm::vec2(1.0f, 0.0f);
    } else if (inView) {
        p = {(n->x + 1.0f) * 0.5f * w, (1.0f - n->y) * 0.5f * h + 40.0f * s};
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
        p = {(d.x + 1.0f) * 0.5f * w, (1.0f - d.y) * 0.5f * h};
    }
    p = clearOf(p, half, inView ? markerBox : std::nullopt);
    rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
    rt->anchoredPosition = {(p.x - area->x) / s, -(p.y - area->y) / s};
    return true;
}

// Moves a label (centre and half size in pixels, y down) to the nearest spot on screen,
// below the banner's strip, where it covers no shown widget, the cone, the marker or a
// vehicle or machine in the picture.
glm::vec2 GuidanceMarker::clearOf(glm::vec2 c, glm::vec2 half,
                                  const std::optional<ScreenBox>& markerBox) const {
    const auto& ui = engine().ui();
    const float scale = std::max(ui.scaleOf(distanceLabel->object()), 1e-3f);
    const glm::vec2 margin = half + glm::vec2(kGap * scale);
    const glm::vec2 screen{static_cast<float>(ui.screenWidth()),
                           static_cast<float>(ui.screenHeight())};
    // Each thing grown by the label's half size and a gap: the label's centre must stay out.
    std::vector<ScreenBox> blocked;
    for (const auto& w : keepClearOf) {
        if (!w || !ui.shown(*w)) continue;
        auto r = ui.screenRect(*w);
        if (!r || r->w <= 0 || r->h <= 0) continue;
        blocked.push_back(ScreenBox{{r->x, r->y}, {r->x + r->w, r->y + r->h}}.grown(margin));
    }
    if (markerBox) blocked.push_back(markerBox->grown(margin));
    auto project = [this](const glm::vec3& p) { return pixel(p); };
    auto keepOffObject = [&](const eng::SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto b = boxes_.box(o, project)) blocked.push_back(b->grown(margin));
    };
    eng::SceneObject* v = vehicle();
    if (v) keepOffObject(*v);
    for (const auto& o : keepOff)
        if (o && o.get() != v) keepOffObject(*o);
    for (const auto& m : machines)
        if (m && !(v && m->transform().isChildOf(v->transform()))) keepOffObject(*m);
    // The cone over the driven vehicle's hood is the other half of the cue: not under it.
    if (PathArrow* arrow = v ? coneOf(*v) : nullptr)
        if (auto q = pixel(arrow->transform().position())) {
            glm::vec2 r = glm::vec2(kConeClear * scale) + half;
            blocked.push_back({*q - r, *q + r});
        }
    ScreenBox area{half + glm::vec2(0.0f, std::max(0.0f, topInset) * scale), screen - half};
    return nearestFree(c, area, blocked);
}

}  // namespace fd
