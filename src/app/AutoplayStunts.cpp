// The careless player's stunts: what the bot does instead of the next step when the chaos
// plan says so. Each stunt is a few steps over a few seconds, and leaves the game in a state
// from which the bot's own play goes on.
#include <cmath>

#include "app/Autoplay.h"
#include "app/RunClock.h"
#include "model/LevelManager.h"
#include "platform/NullBackend.h"
#include "platform/ui/HoldKey.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

namespace {
bool inGameplay(const eng::Scene* s) {
    return s && s->name() == LevelManager::gameplay;
}
}  // namespace

bool Autoplay::stunts() {
    if (act_) return runStunt();
    // A chore button held: now and then keep it held through a pause.
    if (held_ && !holdDecided_) {
        holdDecided_ = true;
        auto* key = held_->getComponent<eng::HoldKey>();
        if (key && chaos_->chance(0.5)) {
            act_ = Act{};
            act_->stunt = Stunt::HoldThroughPause;
            act_->until = engine_.time().unscaledTime() + chaos_->uniform(0.2, 1.5);
            say(key->scrub ? "chaos: pausing while scrubbing" : "chaos: pausing while holding");
            return false;  // the finger keeps working until the pause
        }
    }
    // The loading screen after the objective looks like a pause: now and then Esc there.
    const bool loading = inGameplay(scene_) && screen_.shown(Widget::FarmLoading);
    if (loading && !loadingSeen_ && tripBackend_ && chaos_->chance(0.5)) {
        loadingSeen_ = true;
        act_ = Act{};
        act_->stunt = Stunt::BackKey;
        act_->until = engine_.time().unscaledTime();
        return runStunt();
    }
    loadingSeen_ = loading;
    if (!chaos_->due(lastDt_)) return false;
    startStunt();
    return act_ && runStunt();
}

void Autoplay::startStunt() {
    const bool playing = inGameplay(scene_) && screen_.shown(Widget::Controls) &&
                         screen_.reachable(*screen_.find(Widget::PauseButton));
    const bool driving = playing && phase_ == Phase::Drive && vehicle() && !held_;
    Stunt s = Stunt::StrayTap;
    int background = tripBackend_ ? 2 : 0;
    // The menu's Esc steps back through its screens, which the bot's own play does not
    // expect; the yard and the farm take it as pause.
    const bool escScene =
        scene_ && (inGameplay(scene_) || scene_->name() == LevelManager::PreFarming);
    int backKey = tripBackend_ && escScene ? 2 : 0;
    if (playing) {
        s = chaos_->pick({{Stunt::PauseResume, 3},
                          {Stunt::Restart, restartsLeft_ > 0 ? 1 : 0},
                          {Stunt::PauseMainMenu, menuExitsLeft_ > 0 ? 1 : 0},
                          {Stunt::ResetVehicle, screen_.shown(Widget::ResetVehicle) ? 3 : 0},
                          {Stunt::Detour, driving ? 4 : 0},
                          {Stunt::Background, background},
                          {Stunt::BackKey, backKey},
                          {Stunt::StrayTap, 4}});
    } else {
        s = chaos_->pick(
            {{Stunt::Background, background}, {Stunt::BackKey, backKey}, {Stunt::StrayTap, 3}});
    }
    act_ = Act{};
    act_->stunt = s;
    act_->until = engine_.time().unscaledTime();
    engine_.log().debug("autoplay: chaos: {}", stuntName(s));
}

void Autoplay::endStunt() {
    act_.reset();
}

bool Autoplay::strayTap() {
    std::vector<const eng::SceneObject*> reach;
    for (const auto& w : kWidgets) {
        if (!w.stray) continue;
        auto* o = screen_.find(w.path);
        if (o && screen_.reachable(*o)) reach.push_back(o);
    }
    if (reach.empty()) return false;
    const auto* o = reach[static_cast<size_t>(chaos_->below(static_cast<int>(reach.size())))];
    engine_.log().debug("autoplay: chaos: a stray tap on {}", o->path());
    if (!screen_.tap(*o)) return false;
    // A way out of the scene starts the level over.
    for (Widget exit : {Widget::YardTryAgain, Widget::YardMainMenu, Widget::LevelDoneMainMenu,
                        Widget::ModeDoneMainMenu})
        if (o == screen_.find(exit)) ++attempt_;
    return true;
}

bool Autoplay::runStunt() {
    Act& a = *act_;
    const double now = engine_.time().unscaledTime();
    auto waitFor = [&](double lo, double hi) {
        a.until = now + chaos_->uniform(lo, hi);
        ++a.step;
    };
    switch (a.stunt) {
        case Stunt::PauseResume:
        case Stunt::Restart:
        case Stunt::PauseMainMenu:
            if (a.step == 0) {
                say("chaos: pausing");
                // Whatever the bot was pressing stays pressed: a careless thumb on the pedal.
                if (screen_.tap(Widget::PauseButton)) waitFor(0.3, 5.0);
                else if (!screen_.shown(Widget::PauseButton)) endStunt();
                return true;
            }
            if (a.step == 1) {
                if (now >= a.until) ++a.step;
                return true;
            }
            if (!screen_.shown(Widget::PausePanel)) {
                endStunt();
                return false;
            }
            if (a.stunt == Stunt::PauseResume) {
                say("chaos: resuming");
                if (screen_.tap(Widget::Resume)) endStunt();
            } else if (a.stunt == Stunt::Restart) {
                say("chaos: restarting the level");
                if (screen_.tap(Widget::Restart)) ++attempt_, --restartsLeft_, endStunt();
            } else {
                say("chaos: leaving for the main menu");
                if (screen_.tap(Widget::PauseMainMenu)) ++attempt_, --menuExitsLeft_, endStunt();
            }
            return true;

        case Stunt::ResetVehicle:
            say("chaos: resetting the vehicle");
            if (screen_.tap(Widget::ResetVehicle) || !screen_.shown(Widget::ResetVehicle))
                endStunt();
            return true;

        case Stunt::Detour: {
            auto* v = vehicle();
            if (!v || phase_ != Phase::Drive) {
                endStunt();
                return false;
            }
            if (a.step == 0) {
                a.from = v->transform().position();
                a.throttle = chaos_->chance(0.5) ? -0.7f : 0.8f;
                a.steer = static_cast<float>(chaos_->uniform(-1, 1));
                say(a.throttle < 0 ? "chaos: backing up" : "chaos: driving off the route");
                waitFor(1.5, 6.0);
            }
            if (now < a.until && screen_.shown(Widget::Controls)) {
                setInputs(a.throttle, 0, a.steer);
                return true;
            }
            // Back to where it left the route, then on along it.
            if (segment_ + 1 < route_.size())
                route_.insert(route_.begin() + static_cast<long>(segment_) + 1, a.from);
            stop();
            endStunt();
            return true;
        }

        case Stunt::Background:
            if (!tripBackend_) {
                endStunt();
                return false;
            }
            if (a.step == 0) {
                // Mostly a glance at another app; now and then long enough for the app-open
                // ad to go stale.
                const double r = chaos_->uniform(0, 1);
                a.away = r < 0.6    ? chaos_->uniform(1, 30)
                         : r < 0.85 ? chaos_->uniform(60, 900)
                                    : chaos_->uniform(3600, 5 * 3600);
                say("chaos: going to the background");
                if (held_) releaseHold();
                tripBackend_->pendingInput().toBackground = true;
                ++a.step;
                return true;
            }
            // Called from whileAway: the trip is over.
            if (tripClock_) tripClock_->addAway(a.away);
            tripBackend_->pendingInput().toForeground = true;
            endStunt();
            return true;

        case Stunt::BackKey: {
            if (!tripBackend_) {
                endStunt();
                return false;
            }
            auto pausedHere = [&] {
                return screen_.shown(Widget::PausePanel) || screen_.shown(Widget::YardPausePanel);
            };
            if (a.step == 0) {
                say("chaos: Esc");
                tripBackend_->pendingInput().back = true;
                waitFor(0.3, 3.0);
                return true;
            }
            if (now < a.until) {
                if (inGameplay(scene_)) stop();
                return true;
            }
            // Paused by it: Esc again resumes, as a player would.
            if (pausedHere()) {
                say("chaos: Esc again");
                tripBackend_->pendingInput().back = true;
            }
            endStunt();
            return true;
        }

        case Stunt::StrayTap:
            if (a.step == 0) {
                say("chaos: a stray tap");
                if (!strayTap()) {
                    endStunt();
                    return false;
                }
                // Look at what it did for a moment before going on.
                waitFor(0.3, 2.5);
                return true;
            }
            if (now < a.until) {
                if (inGameplay(scene_)) stop();
                return true;
            }
            endStunt();
            // Now and then one more.
            if (chaos_->chance(0.3)) {
                act_ = Act{};
                act_->stunt = Stunt::StrayTap;
            }
            return false;

        case Stunt::HoldThroughPause:
            if (!held_) {
                endStunt();
                return false;
            }
            if (a.step == 0) {
                if (now < a.until) return false;  // still filling
                stop();
                if (screen_.tap(Widget::PauseButton)) {
                    holdThroughPause_ = true;
                    waitFor(1.0, 4.0);
                } else if (!screen_.shown(Widget::PauseButton)) {
                    endStunt();
                    return false;
                }
                return true;
            }
            if (a.step == 1) {
                if (now >= a.until) ++a.step;
                return true;
            }
            if (!screen_.shown(Widget::PausePanel) || screen_.tap(Widget::Resume)) {
                // The bar stopped under the pause: lift the finger and press again.
                holdThroughPause_ = false;
                releaseHold();
                endStunt();
            }
            return true;
    }
    return false;
}

}  // namespace fd
