/*
 * Takes one step per call through the main menu and the yard. drive() goes by the scene's name,
 * deals with an ad card first, then hands over to menu() or yard(). Both are chains of checks on
 * which widget is shown, and the first match ends the step, so their order decides what is handled
 * before what. Little is remembered between calls: a tap that fails is tried again as long as its
 * widget stays up. newScene() has to come before the menu is played, because the search for the
 * mode card reads the scene stored there.
 */
#include "app/AutoplayFrontEnd.h"

#include <algorithm>
#include <cmath>

#include "app/ChaosPlan.h"
#include "model/LevelManager.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"

namespace fd {

namespace {
constexpr int kStickFinger = 8;  // taps use another

// Brings a difference of headings into -pi to pi, so that the farmer turns the short way: 3.0 -
// (-3.0) = 6.0 becomes about -0.28.
float wrapAngle(float a) {
    while (a > 3.14159265f) a -= 6.2831853f;
    while (a < -3.14159265f) a += 6.2831853f;
    return a;
}
}  // namespace

void AutoplayFrontEnd::newScene(eng::Scene* scene) {
    scene_ = scene;
    modeTapped_ = false;
    stickHeld_ = false;
    objectiveDecided_ = closeObjective_ = false;
    // say() can only raise the mark, so a new scene has to start it from zero.
    headway_ = 0;
}

bool AutoplayFrontEnd::drive(eng::Scene& scene) {
    bool ours = scene.name() == LevelManager::mainmenu || scene.name() == LevelManager::PreFarming;
    if (ours && screen_.shown(Widget::AdCard)) {
        // An interstitial over the loading screen: close it once it lets us.
        releaseStick();
        // An ad is no progress: passing the current mark back leaves it unchanged.
        say("closing the ad", headway_);
        screen_.tap(Widget::AdClose);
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

void AutoplayFrontEnd::say(const char* what, long long headway) {
    // The mark never falls within a scene. After the objective was closed at 4, tapping SELECT
    // reports 3 and the mark stays 4.
    headway_ = std::max(headway_, headway);
    if (status_ == what) return;
    status_ = what;
    engine_.log().debug("autoplay: {}", status_);
}

// Whatever a stray tap opened covers the next step: close it first.
bool AutoplayFrontEnd::closePopups() {
    for (auto [panel, close] : {std::pair{Widget::FeedbackDialogue, Widget::FeedbackOk},
                                std::pair{Widget::RatePanel, Widget::RateClose},
                                std::pair{Widget::MoreGamesPanel, Widget::MoreGamesOk},
                                std::pair{Widget::YardPausePanel, Widget::YardResume}}) {
        if (!screen_.shown(panel)) continue;
        releaseStick();
        say("closing a panel", headway_);
        screen_.tap(close);
        return true;
    }
    return false;
}

void AutoplayFrontEnd::menu() {
    if (screen_.shown(Widget::MenuLoading)) return say("waiting for the yard", 5);
    if (closePopups()) return;
    if (screen_.shown(Widget::MenuStart)) {
        say("tapping start", 1);
        screen_.tap(Widget::MenuStart);
        return;
    }
    if (screen_.shown(Widget::ObjectivePanel)) {
        // A careless player closes the objective once and opens it again.
        if (chaos_ && !objectiveDecided_) {
            // Rolled once per scene, since the panel stays up over many frames: a 0.3 chance on
            // ten frames in a row would close it about 97% of the time.
            objectiveDecided_ = true;
            closeObjective_ = chaos_->chance(0.3);
        }
        if (closeObjective_) {
            say("closing the objective", 4);
            // Cleared only when the tap succeeds, so a failed one is repeated; the next time the
            // panel shows, the level is started.
            if (screen_.tap(Widget::LevelsBack)) closeObjective_ = false;
            return;
        }
        say("starting the level", 4);
        if (!screen_.tap(Widget::Play)) screen_.tap(Widget::PlayAgain);
        return;
    }
    if (!screen_.shown(Widget::ModeList)) return;
    if (!modeTapped_) {
        // The mode the menu chose wears the selection frame.
        eng::SceneObject* card = nullptr;
        // The search runs over the whole scene, and the first frame found wins. Its parent is the
        // card to tap; with no card, modeTapped_ stays false and the search is repeated.
        scene_->forEach([&](eng::SceneObject& o) {
            if (!card && o.name == "Selection Frame" && o.transform().parent())
                card = &o.transform().parent()->object();
        });
        say("choosing the selected mode", 2);
        if (card && screen_.tap(*card)) modeTapped_ = true;
        return;
    }
    say("tapping SELECT", 3);
    // SELECT and PLAY are the same widget; the objective panel, checked above, tells which step it
    // stands for.
    screen_.tap(Widget::Play);
}

void AutoplayFrontEnd::yard() {
    if (screen_.shown(Widget::YardLoading)) {
        releaseStick();
        return say("waiting for the farm", 4);
    }
    if (closePopups()) return;
    if (screen_.shown(Widget::PesticidePanel)) {
        releaseStick();
        say("buying the seeds", 3);
        screen_.tap(Widget::PesticideBuy);
        return;
    }
    if (screen_.shown(Widget::Instruction)) {
        releaseStick();
        say("reading the instruction", 1);
        screen_.tap(Widget::InstructionOk);
        return;
    }
    auto* farmer = screen_.find(Widget::Farmer);
    if (!screen_.shown(Widget::Joystick) || !farmer) return releaseStick();
    for (Widget marker : {Widget::ShopMarker0, Widget::ShopMarker1, Widget::ShopMarker2}) {
        // A marker may be found while inactive, so it counts only when active; the first active
        // one in this order is the target.
        auto* m = screen_.find(marker);
        if (m && m->activeInHierarchy()) {
            say("walking to the shop", 2);
            walk(*farmer, m->transform().position());
            return;
        }
    }
    releaseStick();
}

void AutoplayFrontEnd::walk(const eng::SceneObject& farmer, const glm::vec3& target) {
    auto* stickObject = screen_.find(Widget::Joystick);
    auto* stick = stickObject ? stickObject->getComponent<eng::Joystick>() : nullptr;
    auto r = stickObject ? engine_.ui().screenRect(*stickObject) : std::nullopt;
    if (!stick || !r) return;
    glm::vec3 f = farmer.transform().forward(), to = target - farmer.transform().position();
    float err = wrapAngle(std::atan2(to.x, to.z) - std::atan2(f.x, f.z));
    // Positive yaw turns towards +x; the stick's right turns the farmer that way.
    float h = std::clamp(err * 1.5f, -1.0f, 1.0f);
    // Beyond 1 radian, about 57 degrees, the farmer slows down to turn instead of walking a wide
    // arc.
    float v = std::abs(err) > 1.0f ? 0.25f : 1.0f;
    float reach = stick->radius * engine_.ui().scaleOf(*stickObject) * 0.95f;
    float cx = r->x + r->w / 2, cy = r->y + r->h / 2;
    glm::vec2 d = glm::vec2(h, v);
    // Keeps the finger within the stick's circle: an error of 0.4 gives (0.6, 1), of length 1.17,
    // which becomes about (0.51, 0.86).
    if (glm::length(d) > 1.0f) d = glm::normalize(d);
    float x = cx + d.x * reach, y = cy - d.y * reach;  // screen y runs down
    // The first event puts the finger down, later ones drag it until releaseStick() lifts it.
    auto type = stickHeld_ ? eng::PointerEvent::Type::Move : eng::PointerEvent::Type::Down;
    engine_.queuePointer({type, kStickFinger, x, y});
    stickHeld_ = true;
}

void AutoplayFrontEnd::releaseStick() {
    if (!stickHeld_) return;
    engine_.queuePointer({eng::PointerEvent::Type::Up, kStickFinger, 0, 0});
    stickHeld_ = false;
}

}  // namespace fd
