#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "app/AutoplayRoute.h"
#include "model/LevelManager.h"
#include "platform/ui/HoldKey.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSystem.h"

namespace fd {

namespace {
constexpr float kLookahead = 7.0f;    // metres along the route
constexpr float kCruise = 6.0f;       // m/s on straights
constexpr float kTurnSpeed = 3.0f;    // m/s in tight turns
constexpr float kTapInterval = 0.5f;  // seconds between taps, like a patient player
constexpr int kFinger = 7;
constexpr int kHoldFinger = 8;
constexpr float kScrubSpeed = 700.0f;  // canvas units a second, a brisk rub

float wrapAngle(float a) {
    while (a > 3.14159265f) a -= 6.2831853f;
    while (a < -3.14159265f) a += 6.2831853f;
    return a;
}
}  // namespace

eng::SceneObject* Autoplay::find(const char* path) const {
    if (auto* o = scene_ ? scene_->find(path) : nullptr) return o;
    return engine_.persistentScene().find(path);
}

bool Autoplay::shown(const char* path) const {
    auto* o = find(path);
    return o && engine_.ui().shown(*o);
}

bool Autoplay::tap(const char* path) {
    if (engine_.time().time() < nextTapAt_) return false;
    auto* o = find(path);
    if (!o || !engine_.ui().shown(*o)) return false;
    auto r = engine_.ui().screenRect(*o);
    if (!r || r->w <= 0 || r->h <= 0) return false;
    float x = r->x + r->w / 2, y = r->y + r->h / 2;
    engine_.queuePointer({eng::PointerEvent::Type::Down, kFinger, x, y});
    engine_.queuePointer({eng::PointerEvent::Type::Up, kFinger, x, y});
    nextTapAt_ = engine_.time().time() + kTapInterval;
    return true;
}

void Autoplay::setInputs(float throttle, float brake, float steer) {
    auto* kit = engine_.system<eng::VehicleSystem>();
    if (!kit) return;
    kit->bot.active = true;
    kit->bot.throttle = throttle;
    kit->bot.brake = brake;
    kit->bot.steer = steer;
}

// Brakes while the vehicle still rolls and lets go once it stands: a brake held at a
// standstill would back it up.
void Autoplay::stop() {
    auto* v = vehiclePath_.empty() ? nullptr : find(vehiclePath_.c_str());
    auto* vc = v ? v->getComponent<eng::VehicleController>() : nullptr;
    setInputs(0, vc && std::abs(vc->speed()) > 0.2f ? 1.0f : 0.0f, 0);
}

void Autoplay::say(const char* what) {
    if (status_ == what) return;
    status_ = what;
    engine_.log().debug("autoplay: {}", status_);
}

bool Autoplay::pickRoute(int leg) {
    if (!LevelManager::instance) return false;
    int mode = LevelManager::instance->mode, level = LevelManager::instance->level;
    AutoplayRoute* found = nullptr;
    scene_->forEach([&](eng::SceneObject& o) {
        if (found) return;
        if (auto* r = o.getComponent<AutoplayRoute>();
            r && r->mode == mode && (isFarmChore(mode) || r->level == level) && r->leg == leg)
            found = r;
    });
    if (!found || found->points.empty()) return false;
    route_ = found->points;
    vehiclePath_ = found->vehicle;
    segment_ = 0;
    // Start from where the vehicle stands, so the first leg lines up with the route.
    if (auto* v = find(vehiclePath_.c_str()))
        route_.insert(route_.begin(), v->transform().position());
    return route_.size() >= 2;
}

void Autoplay::releaseHold() {
    if (!held_ && holdX_ == 0 && holdY_ == 0) return;
    engine_.queuePointer({eng::PointerEvent::Type::Up, kHoldFinger, holdX_, holdY_});
    held_.reset();
    holdX_ = holdY_ = 0;
}

bool Autoplay::workHoldWidgets() {
    if (held_ && !engine_.ui().shown(*held_)) {
        say("let go: the panel closed");
        releaseHold();
    }
    if (!held_) {
        eng::SceneObject* widget = nullptr;
        for (eng::HoldKey* key : engine_.componentsOf<eng::HoldKey>()) {
            eng::SceneObject& o = key->object();
            if (&o.scene() == scene_ && o.getComponent<eng::HoldKey>() && engine_.ui().shown(o)) {
                widget = &o;
                break;
            }
        }
        if (!widget) return false;
        auto r = engine_.ui().screenRect(*widget);
        if (!r || r->w <= 0 || r->h <= 0) return false;
        held_ = eng::Ref<eng::SceneObject>(widget);
        holdX_ = r->x + r->w / 2;
        holdY_ = r->y + r->h / 2;
        engine_.queuePointer({eng::PointerEvent::Type::Down, kHoldFinger, holdX_, holdY_});
    }
    stop();
    auto* key = held_->getComponent<eng::HoldKey>();
    if (!key || !key->scrub) {
        say("holding the button");
        return true;
    }
    say("scrubbing");
    auto r = engine_.ui().screenRect(*held_);
    if (!r) return true;
    float step = kScrubSpeed * engine_.ui().scaleOf(*held_) * engine_.time().deltaTime();
    float left = r->x + r->w * 0.1f, right = r->x + r->w * 0.9f;
    holdX_ += scrubDir_ * step;
    if (holdX_ > right) holdX_ = right, scrubDir_ = -1;
    if (holdX_ < left) holdX_ = left, scrubDir_ = 1;
    engine_.queuePointer({eng::PointerEvent::Type::Move, kHoldFinger, holdX_, holdY_});
    return true;
}

void Autoplay::beforeFrame() {
    eng::Scene* s = engine_.activeScene();
    if (s != scene_) {
        scene_ = s;
        phase_ = Phase::WaitScene;
        route_.clear();
        segment_ = 0;
        leg_ = 0;
        controlsLost_ = false;
        held_.reset();
        holdX_ = holdY_ = 0;
        switchPressed_ = false;
        rewardTried_ = adSeen_ = leaving_ = false;
    }
    frontEndActive_ = scene_ && frontEnd_.drive(*scene_);
    if (!scene_ || scene_->name() != LevelManager::gameplay) return;
    if (handleOverlays()) return;
    if (workHoldWidgets()) return;
    // A scripted part gave the controls back: drive the next leg, if the task has one.
    if (controlsLost_ && phase_ != Phase::WaitScene && shown("/HUD/Controls")) {
        controlsLost_ = false;
        if (pickRoute(leg_ + 1)) {
            ++leg_;
            phase_ = Phase::Drive;
            say("driving the next leg");
        }
    }
    switch (phase_) {
        case Phase::WaitScene:
            // The controls appear once the level is set up.
            if (!shown("/HUD/Controls")) return;
            if (!pickRoute(0)) {
                say("no route for this level");
                phase_ = Phase::Done;
                return;
            }
            phase_ = Phase::Drive;
            [[fallthrough]];
        case Phase::Drive: {
            // The objective panel covers the controls: read it and close it.
            if (shown("/Panels/Field Panel")) {
                say("reading the objective");
                stop();
                tap("/Panels/Field Panel/OK");
                return;
            }
            // Tap the engine switch until it shows that it is on (a tap can land on an
            // overlay that is still closing).
            if (shown("/HUD/Engine Switch/Switch On")) switchPressed_ = true;
            if (!switchPressed_ && shown("/HUD/Engine Switch")) tap("/HUD/Engine Switch");
            if (!shown("/HUD/Controls")) {
                controlsLost_ = true;
                say("waiting for the controls");
                stop();
                return;
            }
            say("driving");
            auto* v = find(vehiclePath_.c_str());
            if (!v) return;
            drive(*v);
            return;
        }
        case Phase::Done:
            if (!shown("/HUD/Controls")) controlsLost_ = true;
            stop();
            return;
    }
}

bool Autoplay::handleOverlays() {
    // An ad on screen: wait for its close button (a rewarded ad counts down first) and close it.
    if (shown("/AdsCard")) {
        stop();
        if (shown("/AdsCard/AdsCloseButton")) {
            say("closing the ad");
            tap("/AdsCard/AdsCloseButton");
        } else {
            say("watching the ad");
        }
        adSeen_ = adSeen_ || rewardTried_;
        return true;
    }
    // Back from the background to a paused level: resume it.
    if (shown("/Panels/Pause Panel")) {
        setInputs(0, 1, 0);
        say("resuming from the pause panel");
        tap("/Panels/Pause Panel/Resume");
        return true;
    }
    const char* panel = shown("/Panels/Objective Completed") ? "/Panels/Objective Completed"
                        : shown("/Panels/Mode Completed")    ? "/Panels/Mode Completed"
                                                             : nullptr;
    if (!panel) return false;
    stop();
    // Wait for the panel to finish scaling in, as a player would.
    if (find(panel)->transform().localScale.x < 0.999f) return true;
    double now = engine_.time().time();
    const char* reward = "/Panels/Reward Strip Holder/Reward Strip/Double Reward";
    if (!rewardTried_ && shown(reward)) {
        say("asking for double coins");
        if (tap(reward)) {
            rewardTried_ = true;
            rewardTriedAt_ = now;
        }
        return true;
    }
    // No ad came within a few seconds (none could fill): go on without it.
    // Until then the offer is tapped again while it shows, in case a tap did not land.
    if (rewardTried_ && !adSeen_ && now - rewardTriedAt_ < 4.0) {
        if (shown(reward)) tap(reward);
        return true;
    }
    std::string next =
        std::string(panel) +
        (std::string(panel) == "/Panels/Objective Completed" ? "/Next Level" : "/Next Mission");
    say("going on");
    // Leaving hides the panel; while it still shows, the tap did not land and goes again.
    if (tap(next.c_str())) leaving_ = true;
    return true;
}

void Autoplay::drive(eng::SceneObject& vehicle) {
    glm::vec3 p = vehicle.transform().position();
    glm::vec2 pos{p.x, p.z};
    // Advance past segments whose end is behind us or close.
    while (segment_ + 1 < route_.size()) {
        glm::vec2 a{route_[segment_].x, route_[segment_].z},
            b{route_[segment_ + 1].x, route_[segment_ + 1].z};
        glm::vec2 ab = b - a;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 0 ? glm::dot(pos - a, ab) / len2 : 1.0f;
        if (t >= 1.0f || glm::distance(pos, b) < 3.0f)
            ++segment_;
        else
            break;
    }
    if (segment_ + 1 >= route_.size()) {
        stop();
        say("route done");
        phase_ = Phase::Done;
        return;
    }
    // Pure pursuit: aim at the point kLookahead ahead of our projection on the route.
    glm::vec2 a{route_[segment_].x, route_[segment_].z},
        b{route_[segment_ + 1].x, route_[segment_ + 1].z};
    glm::vec2 ab = b - a;
    float len = glm::length(ab);
    glm::vec2 dir = len > 0 ? ab / len : glm::vec2(0, 1);
    float along = std::clamp(glm::dot(pos - a, dir), 0.0f, len);
    float ahead = along + kLookahead;
    glm::vec2 target;
    if (ahead <= len || segment_ + 2 >= route_.size()) {
        target = a + dir * std::min(ahead, len);
    } else {
        glm::vec2 c{route_[segment_ + 2].x, route_[segment_ + 2].z};
        glm::vec2 bc = c - b;
        float l2 = glm::length(bc);
        target = b + (l2 > 0 ? bc / l2 : glm::vec2(0)) * std::min(ahead - len, l2);
    }
    glm::vec3 f = vehicle.transform().forward();
    float heading = std::atan2(f.x, f.z);
    glm::vec2 to = target - pos;
    float want = std::atan2(to.x, to.y);
    float err = wrapAngle(want - heading);
    // Positive yaw turns towards +x, which is the kit's right.
    float steer = std::clamp(err * 2.0f, -1.0f, 1.0f);
    auto* vc = vehicle.getComponent<eng::VehicleController>();
    float speed = vc ? vc->speed() : 0.0f;
    float wantSpeed = std::abs(err) > 0.6f ? kTurnSpeed : kCruise;
    float throttle = speed < wantSpeed ? std::clamp((wantSpeed - speed) * 0.6f, 0.2f, 1.0f) : 0.0f;
    float brake = speed > wantSpeed + 1.5f ? 0.5f : 0.0f;
    setInputs(throttle, brake, steer);
    if (engine_.time().time() >= nextTraceAt_) {
        nextTraceAt_ = engine_.time().time() + 2.0;
        engine_.log().debug(
            "autoplay: at ({:.1f}, {:.1f}) heading {:.0f} speed {:.1f}, segment {}/{}, steer "
            "{:.2f}",
            pos.x, pos.y, glm::degrees(heading), speed, segment_ + 1, route_.size() - 1, steer);
    }
}

}  // namespace fd
