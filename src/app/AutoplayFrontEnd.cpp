#include "app/AutoplayFrontEnd.h"

#include <algorithm>
#include <cmath>

#include "frontend/ButtonAnim.h"
#include "model/LevelManager.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace fd {

namespace {
constexpr float kTapInterval = 0.5f;  // seconds between taps, like a patient player
constexpr int kFinger = 8;            // the stick's finger; taps use another
constexpr const char* kJoystick = "/UI/Joystick";

float wrapAngle(float a) {
    while (a > 3.14159265f) a -= 6.2831853f;
    while (a < -3.14159265f) a += 6.2831853f;
    return a;
}
}  // namespace

bool AutoplayFrontEnd::drive(eng::Scene& scene) {
    if (&scene != scene_) {
        scene_ = &scene;
        modeTapped_ = false;
        stickHeld_ = false;
    }
    bool ours = scene.name() == LevelManager::mainmenu || scene.name() == LevelManager::PreFarming;
    if (ours && shown("/AdsCard")) {
        // An interstitial over the loading screen: close it once it lets us.
        releaseStick();
        say("closing the ad");
        tap("/AdsCard/AdsCloseButton");
        return true;
    }
    if (scene.name() == LevelManager::mainmenu) {
        menu();
        return true;
    }
    if (scene.name() == LevelManager::PreFarming) {
        yard();
        return true;
    }
    return false;
}

void AutoplayFrontEnd::say(const char* what) {
    if (status_ == what) return;
    status_ = what;
    engine_.log().debug("autoplay: {}", status_);
}

eng::SceneObject* AutoplayFrontEnd::find(const char* path) const {
    if (auto* o = scene_ ? scene_->find(path) : nullptr) return o;
    return engine_.persistentScene().find(path);
}

bool AutoplayFrontEnd::shown(const char* path) const {
    auto* o = find(path);
    return o && engine_.ui().shown(*o);
}

bool AutoplayFrontEnd::settled(const eng::SceneObject& o) const {
    auto* anim = o.getComponent<ButtonAnim>();
    auto* rt = o.getComponent<eng::RectTransform>();
    return !anim || !rt || rt->anchoredPosition == anim->originalPosition();
}

bool AutoplayFrontEnd::tapObject(const eng::SceneObject& o) {
    if (engine_.time().unscaledTime() < nextTapAt_ || !engine_.ui().shown(o) || !settled(o))
        return false;
    auto r = engine_.ui().screenRect(o);
    if (!r || r->w <= 0 || r->h <= 0) return false;
    float x = r->x + r->w / 2, y = r->y + r->h / 2;
    engine_.queuePointer({eng::PointerEvent::Type::Down, 7, x, y});
    engine_.queuePointer({eng::PointerEvent::Type::Up, 7, x, y});
    nextTapAt_ = engine_.time().unscaledTime() + kTapInterval;
    return true;
}

bool AutoplayFrontEnd::tap(const char* path) {
    auto* o = find(path);
    return o && tapObject(*o);
}

void AutoplayFrontEnd::menu() {
    if (shown("/Levels Canvas/Loading Panel")) return say("waiting for the yard");
    if (shown("/Main Canvas/Start")) {
        say("tapping start");
        tap("/Main Canvas/Start");
        return;
    }
    const char* panel = "/Levels Canvas/Mode Selection/Objective Panel";
    if (shown(panel)) {
        say("starting the level");
        if (!tap("/Levels Canvas/Mode Selection/Play"))
            tap("/Levels Canvas/Mode Selection/Play Again");
        return;
    }
    if (!shown("/Levels Canvas/Mode Selection/Mode List")) return;
    if (!modeTapped_) {
        // The mode the menu chose wears the selection frame.
        eng::SceneObject* card = nullptr;
        scene_->forEach([&](eng::SceneObject& o) {
            if (!card && o.name == "Selection Frame" && o.transform().parent())
                card = &o.transform().parent()->object();
        });
        say("choosing the selected mode");
        if (card && tapObject(*card)) modeTapped_ = true;
        return;
    }
    say("tapping SELECT");
    tap("/Levels Canvas/Mode Selection/Play");
}

void AutoplayFrontEnd::yard() {
    if (shown("/UI/Loading Panel")) {
        releaseStick();
        return say("waiting for the farm");
    }
    if (shown("/UI/Pesticide Panel")) {
        releaseStick();
        say("buying the seeds");
        tap("/UI/Pesticide Panel/Window/Buy");
        return;
    }
    if (shown("/UI/Instruction Panel")) {
        releaseStick();
        say("reading the instruction");
        tap("/UI/Instruction Panel/Window/OK");
        return;
    }
    auto* farmer = find("/Farmer");
    if (!shown(kJoystick) || !farmer) return releaseStick();
    for (const char* marker :
         {"/Markers/Waypoint 0", "/Markers/Waypoint 1", "/Markers/Waypoint 2"}) {
        auto* m = find(marker);
        if (m && m->activeInHierarchy()) {
            say("walking to the shop");
            walk(*farmer, m->transform().position());
            return;
        }
    }
    releaseStick();
}

void AutoplayFrontEnd::walk(const eng::SceneObject& farmer, const glm::vec3& target) {
    auto* stickObject = find(kJoystick);
    auto* stick = stickObject ? stickObject->getComponent<eng::Joystick>() : nullptr;
    auto r = stickObject ? engine_.ui().screenRect(*stickObject) : std::nullopt;
    if (!stick || !r) return;
    glm::vec3 f = farmer.transform().forward(), to = target - farmer.transform().position();
    float err = wrapAngle(std::atan2(to.x, to.z) - std::atan2(f.x, f.z));
    // Positive yaw turns towards +x; the stick's right turns the farmer that way.
    float h = std::clamp(err * 1.5f, -1.0f, 1.0f);
    float v = std::abs(err) > 1.0f ? 0.25f : 1.0f;
    float reach = stick->radius * engine_.ui().scaleOf(*stickObject) * 0.95f;
    float cx = r->x + r->w / 2, cy = r->y + r->h / 2;
    glm::vec2 d = glm::vec2(h, v);
    if (glm::length(d) > 1.0f) d = glm::normalize(d);
    float x = cx + d.x * reach, y = cy - d.y * reach;  // screen y runs down
    auto type = stickHeld_ ? eng::PointerEvent::Type::Move : eng::PointerEvent::Type::Down;
    engine_.queuePointer({type, kFinger, x, y});
    stickHeld_ = true;
}

void AutoplayFrontEnd::releaseStick() {
    if (!stickHeld_) return;
    engine_.queuePointer({eng::PointerEvent::Type::Up, kFinger, 0, 0});
    stickHeld_ = false;
}

}  // namespace fd
