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
constexpr float kLookahead = 7.0f;  // metres along the route
constexpr float kCruise = 6.0f;     // m/s on straights
constexpr float kTurnSpeed = 3.0f;  // m/s in tight turns
constexpr int kHoldFinger = 8;
constexpr float kScrubSpeed = 700.0f;  // canvas units a second, a brisk rub
constexpr double kStuckSeconds = 4.0;  // standing still with RESET VEHICLE shown
// The game's own marker over what is left to do: the bot follows it once its route is done
// and the task is not (a detour or a reset left pieces behind the route).
constexpr const char* kGuidanceMarker = "/Guidance/Marker";
// Full lock held through more than a whole turn: the point lies inside the turning circle.
constexpr float kOrbitTurn = 7.0f;        // radians
constexpr double kBackUpSeconds = 3.0;    // at most, for the back-up of a three-point turn

float wrapAngle(float a) {
    while (a > 3.14159265f) a -= 6.2831853f;
    while (a < -3.14159265f) a += 6.2831853f;
    return a;
}
}  // namespace

Autoplay::Autoplay(eng::Engine& engine, std::optional<uint64_t> chaosSeed)
    : engine_(engine), screen_(engine), frontEnd_(engine, screen_) {
    if (chaosSeed) {
        chaos_.emplace(*chaosSeed);
        frontEnd_.setChaos(&*chaos_);
    }
}

void Autoplay::allowBackgroundTrips(eng::NullBackend* backend, RunClock* clock) {
    tripBackend_ = backend;
    tripClock_ = clock;
}

Autoplay::Headway Autoplay::headway() const {
    Headway h;
    h.attempt = attempt_;
    // The scene the bot last looked at may be gone since: only its name is safe to read
    // while it is still the running one.
    const eng::Scene* s = engine_.activeScene();
    int stage = 0;
    if (s) {
        if (s->name() == LevelManager::mainmenu) stage = 1;
        if (s->name() == LevelManager::PreFarming) stage = 2;
        if (s->name() == LevelManager::gameplay) stage = 3;
    }
    long long inStage = 0;
    if (s == scene_)
        inStage = stage == 3 ? leg_ * 1000000000LL + static_cast<long long>(segment_) * 1000000LL +
                                   markersReached_
                             : frontEnd_.headway();
    h.mark = stage * 1000000000000LL + inStage;
    return h;
}

eng::SceneObject* Autoplay::vehicle() const {
    return vehiclePath_.empty() ? nullptr : screen_.find(vehiclePath_);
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
    auto* v = vehicle();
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
    markerAt_.reset();
    markersReached_ = 0;
    // Start from where the vehicle stands, so the first leg lines up with the route.
    if (auto* v = vehicle()) route_.insert(route_.begin(), v->transform().position());
    return route_.size() >= 2;
}

void Autoplay::releaseHold() {
    if (!held_ && holdX_ == 0 && holdY_ == 0) return;
    engine_.queuePointer({eng::PointerEvent::Type::Up, kHoldFinger, holdX_, holdY_});
    held_.reset();
    holdX_ = holdY_ = 0;
    holdDecided_ = false;
}

bool Autoplay::workHoldWidgets() {
    if (held_ && !screen_.shown(*held_) && !holdThroughPause_) {
        say("let go: the panel closed");
        releaseHold();
    }
    if (!held_) {
        eng::SceneObject* widget = nullptr;
        for (eng::HoldKey* key : engine_.componentsOf<eng::HoldKey>()) {
            eng::SceneObject& o = key->object();
            if (&o.scene() == scene_ && screen_.shown(o)) {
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

void Autoplay::newScene(eng::Scene* s) {
    scene_ = s;
    sceneLoads_ = engine_.scenes().loadsCompleted();
    frontEnd_.newScene(s);
    screen_.setScene(s);
    phase_ = Phase::WaitScene;
    route_.clear();
    vehiclePath_.clear();
    segment_ = 0;
    leg_ = 0;
    markerAt_.reset();
    markersReached_ = 0;
    resetSteering();
    controlsLost_ = false;
    held_.reset();
    holdX_ = holdY_ = 0;
    holdThroughPause_ = holdDecided_ = false;
    switchPressed_ = rewardTried_ = adSeen_ = false;
    stuckSince_ = -1;
    act_.reset();
    if (s && s->name() == LevelManager::gameplay) ++levelsSeen_;
    // A fresh level from the menu gets a fresh allowance of the costly stunts.
    if (s && s->name() == LevelManager::PreFarming) restartsLeft_ = 1, menuExitsLeft_ = 1;
}

void Autoplay::whileAway() {
    if (act_ && act_->stunt == Stunt::Background) runStunt();
}

void Autoplay::beforeFrame() {
    lastDt_ = engine_.time().unscaledDeltaTime();
    // A scene loaded anew may take the place of the old one at its address.
    eng::Scene* s = engine_.activeScene();
    if (s != scene_ || engine_.scenes().loadsCompleted() != sceneLoads_) newScene(s);
    if (chaos_ && stunts()) return;
    frontEndActive_ = scene_ && frontEnd_.drive(*scene_);
    if (!scene_ || scene_->name() != LevelManager::gameplay) return;
    playLevel();
}

void Autoplay::playLevel() {
    if (handleOverlays()) return;
    if (workHoldWidgets()) return;
    // A scripted part gave the controls back: drive the next leg, if the task has one.
    if (controlsLost_ && phase_ != Phase::WaitScene && screen_.shown(Widget::Controls)) {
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
            if (!screen_.shown(Widget::Controls)) return;
            if (!pickRoute(0)) {
                say("no route for this level");
                phase_ = Phase::Done;
                return;
            }
            phase_ = Phase::Drive;
            [[fallthrough]];
        case Phase::Drive: {
            // The objective panel covers the controls: read it and close it.
            if (screen_.shown(Widget::FieldPanel)) {
                say("reading the objective");
                stop();
                screen_.tap(Widget::FieldOk);
                return;
            }
            // Tap the engine switch until it shows that it is on (a tap can land on an
            // overlay that is still closing).
            if (screen_.shown(Widget::EngineOn)) switchPressed_ = true;
            if (!switchPressed_ && screen_.shown(Widget::EngineSwitch))
                screen_.tap(Widget::EngineSwitch);
            if (!screen_.shown(Widget::Controls)) {
                controlsLost_ = true;
                say("waiting for the controls");
                stop();
                return;
            }
            if (unstick()) return;
            if (auto* v = vehicle()) drive(*v);
            return;
        }
        case Phase::Done:
            if (!screen_.shown(Widget::Controls)) controlsLost_ = true;
            // Work left over shows again (a reset can undo a piece): go and do it.
            else if (auto* m = screen_.find(kGuidanceMarker); m && m->activeInHierarchy())
                phase_ = Phase::Drive;
            stop();
            return;
    }
}

bool Autoplay::unstick() {
    auto* v = vehicle();
    auto* vc = v ? v->getComponent<eng::VehicleController>() : nullptr;
    if (!vc || !screen_.shown(Widget::ResetVehicle) || std::abs(vc->speed()) > 0.3f) {
        stuckSince_ = -1;
        return false;
    }
    double now = engine_.time().unscaledTime();
    if (stuckSince_ < 0) stuckSince_ = now;
    if (now - stuckSince_ < kStuckSeconds) return false;
    say("stuck: resetting the vehicle");
    stop();
    if (screen_.tap(Widget::ResetVehicle)) stuckSince_ = -1;
    return true;
}

bool Autoplay::handleOverlays() {
    // An ad on screen: wait for its close button (a rewarded ad counts down first) and close it.
    if (screen_.shown(Widget::AdCard)) {
        stop();
        if (screen_.shown(Widget::AdClose)) {
            say("closing the ad");
            screen_.tap(Widget::AdClose);
        } else {
            say("watching the ad");
        }
        adSeen_ = adSeen_ || rewardTried_;
        return true;
    }
    // Back from the background to a paused level: resume it.
    if (screen_.shown(Widget::PausePanel)) {
        setInputs(0, 1, 0);
        say("resuming from the pause panel");
        screen_.tap(Widget::Resume);
        return true;
    }
    Widget panel = screen_.shown(Widget::ObjectiveCompleted) ? Widget::ObjectiveCompleted
                   : screen_.shown(Widget::ModeCompleted)    ? Widget::ModeCompleted
                                                             : Widget::Count;
    if (panel == Widget::Count) return false;
    stop();
    // Wait for the panel to finish scaling in, as a player would.
    if (screen_.find(panel)->transform().localScale.x < 0.999f) return true;
    double now = engine_.time().unscaledTime();
    if (!rewardTried_ && screen_.shown(Widget::DoubleReward)) {
        say("asking for double coins");
        if (screen_.tap(Widget::DoubleReward)) {
            rewardTried_ = true;
            rewardTriedAt_ = now;
        }
        return true;
    }
    // No ad came within a few seconds (none could fill): go on without it.
    // Until then the offer is tapped again while it shows, in case a tap did not land.
    if (rewardTried_ && !adSeen_ && now - rewardTriedAt_ < 4.0) {
        if (screen_.shown(Widget::DoubleReward)) screen_.tap(Widget::DoubleReward);
        return true;
    }
    say("going on");
    // Leaving hides the panel; while it still shows, the tap did not land and goes again.
    screen_.tap(panel == Widget::ObjectiveCompleted ? Widget::NextLevel : Widget::NextMission);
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
        if (t >= 1.0f || glm::distance(pos, b) < 3.0f) {
            ++segment_;
            resetSteering();
        } else {
            break;
        }
    }
    if (segment_ + 1 >= route_.size()) {
        if (followMarker(vehicle)) return;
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
    say("driving");
    steerTo(vehicle, target);
}

bool Autoplay::followMarker(eng::SceneObject& vehicle) {
    auto* marker = screen_.find(kGuidanceMarker);
    if (!marker || !marker->activeInHierarchy()) return false;
    glm::vec3 m = marker->transform().position();
    glm::vec2 at{m.x, m.z};
    // The marker moving on means the piece under it was done (or the place reached).
    if (!markerAt_ || glm::distance(*markerAt_, at) > 1.0f) {
        if (markerAt_) ++markersReached_;
        markerAt_ = at;
        resetSteering();
    }
    say("following the marker");
    steerTo(vehicle, at);
    return true;
}

void Autoplay::resetSteering() {
    lockTurned_ = 0;
    lockSign_ = 0;
    backUpUntil_ = -1;
}

void Autoplay::steerTo(eng::SceneObject& vehicle, glm::vec2 target) {
    glm::vec3 p = vehicle.transform().position();
    glm::vec2 pos{p.x, p.z};
    glm::vec3 f = vehicle.transform().forward();
    float heading = std::atan2(f.x, f.z);
    glm::vec2 to = target - pos;
    float want = std::atan2(to.x, to.y);
    float err = wrapAngle(want - heading);
    auto* vc = vehicle.getComponent<eng::VehicleController>();
    float speed = vc ? vc->speed() : 0.0f;
    const double now = engine_.time().unscaledTime();
    // A point inside the turning circle is circled for ever at full lock, whatever the
    // speed: back up with the wheels the other way until the nose points at it, as a
    // driver's three-point turn does.
    if (backUpUntil_ >= 0) {
        if (now < backUpUntil_ && std::abs(err) > 0.35f) {
            say("backing up to turn");
            setInputs(-0.6f, 0, err > 0 ? -1.0f : 1.0f);
            return;
        }
        resetSteering();
    }
    // Positive yaw turns towards +x, which is the kit's right.
    float steer = std::clamp(err * 2.0f, -1.0f, 1.0f);
    int sign = steer >= 0.99f ? 1 : steer <= -0.99f ? -1 : 0;
    if (sign == 0 || sign != lockSign_) lockTurned_ = 0;
    else lockTurned_ += std::abs(wrapAngle(heading - lastHeading_));
    lockSign_ = sign;
    lastHeading_ = heading;
    if (lockTurned_ > kOrbitTurn) {
        engine_.log().debug("autoplay: circling a point at ({:.1f}, {:.1f}): a three-point turn",
                            target.x, target.y);
        backUpUntil_ = now + kBackUpSeconds;
        lockTurned_ = 0;
        setInputs(0, 1, 0);
        return;
    }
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
