#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "app/AutoplayRoute.h"
#include "model/LevelManager.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSystem.h"

namespace fd {

namespace {
constexpr float kLookahead = 7.0f;    // metres along the route
constexpr float kCruise = 6.0f;       // m/s on straights
constexpr float kTurnSpeed = 3.0f;    // m/s in tight turns
constexpr float kTapInterval = 0.5f;  // seconds between taps, like a patient player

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
    engine_.queuePointer({eng::PointerEvent::Type::Down, 7, x, y});
    engine_.queuePointer({eng::PointerEvent::Type::Up, 7, x, y});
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

void Autoplay::say(const char* what) {
    if (status_ == what) return;
    status_ = what;
    engine_.log().debug("autoplay: {}", status_);
}

namespace {
// The vehicle each crop level is played with.
const char* vehicleFor(int mode, int level) {
    if (isFarmChore(mode)) return "/Vehicles/Tractor";
    if (level == 4) return "/Vehicles/Harvester";
    if (level == 5) return "/Vehicles/Trolley Tractor";
    return "/Vehicles/Tractor";
}
}  // namespace

bool Autoplay::pickRoute() {
    if (!LevelManager::instance) return false;
    int mode = LevelManager::instance->mode, level = LevelManager::instance->level;
    std::vector<std::pair<int, std::vector<glm::vec3>>> legs;
    scene_->forEach([&](eng::SceneObject& o) {
        if (auto* r = o.getComponent<AutoplayRoute>();
            r && r->mode == mode && (isFarmChore(mode) || r->level == level))
            legs.emplace_back(r->leg, r->points);
    });
    if (legs.empty()) return false;
    std::stable_sort(legs.begin(), legs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    route_ = legs.front().second;
    laterLegs_.clear();
    for (size_t i = 1; i < legs.size(); ++i) laterLegs_.push_back(legs[i].second);
    vehiclePath_ = vehicleFor(mode, level);
    // Start from where the vehicle stands, so the first leg lines up with the route.
    if (auto* v = scene_->find(vehiclePath_.c_str())) {
        route_.insert(route_.begin(), v->transform().position());
    }
    return route_.size() >= 2;
}

void Autoplay::beforeFrame() {
    eng::Scene* s = engine_.activeScene();
    if (s != scene_) {
        scene_ = s;
        phase_ = Phase::WaitScene;
        route_.clear();
        laterLegs_.clear();
        segment_ = 0;
        switchOnSeen_ = false;
        rewardTried_ = adSeen_ = false;
    }
    if (!scene_ || scene_->name() != LevelManager::gameplay) return;
    if (handleOverlays()) return;
    switch (phase_) {
        case Phase::WaitScene:
            // The controls appear once the level is set up.
            if (!shown("/HUD/Controls")) return;
            if (!pickRoute()) {
                say("no route for this level");
                phase_ = Phase::Done;
                return;
            }
            phase_ = Phase::Drive;
            [[fallthrough]];
        case Phase::Drive: {
            if (handleTaskWidgets()) return;
            auto* v = find(vehiclePath_.c_str());
            if (!v) return;
            // Put at the next leg's start (the loaded trolley after the pick-up): drive on
            // from there, whatever was left of this leg.
            if (atNextLeg(*v)) {
                nextLeg();
                return;
            }
            say("driving");
            drive(*v);
            return;
        }
        case Phase::WaitLeg: {
            setInputs(0, 1, 0);
            auto* v = find(vehiclePath_.c_str());
            if (!v || laterLegs_.empty()) {
                phase_ = Phase::Done;
                return;
            }
            if (!atNextLeg(*v) || !shown("/HUD/Controls")) {
                say("waiting to drive on");
                return;
            }
            nextLeg();
            return;
        }
        case Phase::Done:
            setInputs(0, 1, 0);
            return;
    }
}

bool Autoplay::atNextLeg(const eng::SceneObject& vehicle) const {
    if (laterLegs_.empty() || laterLegs_.front().empty()) return false;
    glm::vec3 p = vehicle.transform().position(), start = laterLegs_.front().front();
    return glm::distance(glm::vec2(p.x, p.z), glm::vec2(start.x, start.z)) < 4.0f;
}

void Autoplay::nextLeg() {
    route_ = laterLegs_.front();
    laterLegs_.erase(laterLegs_.begin());
    segment_ = 0;
    phase_ = Phase::Drive;
    say("driving the next leg");
}

bool Autoplay::handleTaskWidgets() {
    // The objective panel covers the controls: read it and close it. The tap repeats until
    // the panel is gone (a tap can land while another overlay is closing).
    if (shown("/Panels/Field Panel")) {
        say("reading the objective");
        setInputs(0, 1, 0);
        tap("/Panels/Field Panel/OK");
        return true;
    }
    // Tap the engine switch until it shows that it is on.
    if (shown("/HUD/Engine Switch/Switch On")) switchOnSeen_ = true;
    if (!switchOnSeen_ && shown("/HUD/Engine Switch")) tap("/HUD/Engine Switch");
    if (!shown("/HUD/Controls")) {
        say("waiting for the controls");
        setInputs(0, 1, 0);
        return true;
    }
    return false;
}

bool Autoplay::handleOverlays() {
    // An ad on screen: wait for its close button (a rewarded ad counts down first) and close it.
    if (shown("/AdsCard")) {
        setInputs(0, 1, 0);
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
    setInputs(0, 1, 0);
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
    // No ad came within a few seconds (none could fill): go on without it. Until then the
    // offer is tapped again while it shows, in case the first tap did not land.
    if (rewardTried_ && !adSeen_ && now - rewardTriedAt_ < 4.0) {
        if (shown(reward)) tap(reward);
        return true;
    }
    std::string next =
        std::string(panel) +
        (std::string(panel) == "/Panels/Objective Completed" ? "/Next Level" : "/Next Mission");
    // Leaving hides the panel; until it does, the tap did not land and is sent again.
    say("going on");
    tap(next.c_str());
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
        setInputs(0, 1, 0);
        say("route done");
        phase_ = laterLegs_.empty() ? Phase::Done : Phase::WaitLeg;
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
