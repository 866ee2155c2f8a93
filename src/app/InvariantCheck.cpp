#include "app/InvariantCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "gameplay/GameController.h"
#include "model/LevelManager.h"
#include "model/SaveGameData.h"
#include "monetisation/AdsIdzcalling.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

namespace {
// The yard's price of a level: rent or seeds; watering needs no shop.
int priceOf(int mode, int level) {
    if (isFarmChore(mode)) return 500 * (mode / 2);
    int k = (mode + 1) / 2;
    switch (level) {
        case 1: return 700 * k;
        case 2: return 100 * k;
        case 4: return 1000 * k;
        case 5: return 500 * k;
        default: return 0;
    }
}

bool modeFinish(int mode, int level) {
    return level == 5 || isFarmChore(mode);
}

int rewardOf(int mode, int level) {
    return modeFinish(mode, level) ? 2500 : 1500;
}

int32_t addSaturating(int32_t a, long long b) {
    long long s = static_cast<long long>(a) + b;
    s = std::clamp<long long>(s, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(s);
}

struct Counter {
    const char* name;
    int mode;
    int32_t GameData::*field;
};
constexpr Counter kCounters[] = {{"mode1_Level", 1, &GameData::mode1_Level},
                                 {"mode3_Level", 3, &GameData::mode3_Level},
                                 {"mode5_Level", 5, &GameData::mode5_Level},
                                 {"mode7_Level", 7, &GameData::mode7_Level},
                                 {"mode9_Level", 9, &GameData::mode9_Level}};

// What the game plays for a choice out of range: wheat, level 1.
int validMode(int m) {
    return m >= 1 && m <= 10 ? m : 1;
}
int validLevel(int l) {
    return l >= 1 && l <= 5 ? l : 1;
}
}  // namespace

void InvariantCheck::fail(const std::string& rule) {
    if (!line_.empty()) return;
    line_ = fmt::format("invariant broken at {:.3f} s of game time: {}", engine_.time().time(),
                        rule);
}

void InvariantCheck::followScenes() {
    eng::Scene* s = engine_.activeScene();
    // A scene loaded anew may take the place of the old one at its address.
    left_.clear();
    if (s == scene_ && engine_.scenes().loadsCompleted() == sceneLoads_) return;
    // A press that changes the record may load the next scene in the same frame.
    // (The old scene is gone by now: only its name is kept.)
    left_ = sceneName_;
    scene_ = s;
    sceneName_ = s ? s->name() : "";
    sceneLoads_ = engine_.scenes().loadsCompleted();
    if (!s) return;
    const auto* lm = LevelManager::instance.get();
    if (s->name() == LevelManager::PreFarming) {
        // A start from the menu: one charge and one completion to come.
        mode_ = validMode(lm ? lm->mode : 1);
        level_ = validLevel(lm ? lm->level : 1);
        price_ = priceOf(mode_, level_);
        charged_ = false;
        completions_ = 0;
        fromMenu_ = true;
    }
    if (s->name() == LevelManager::gameplay) {
        // The yard's choice, or (a restart, a run started in the scene) the level manager's.
        mode_ = validMode(lm ? lm->mode : mode_);
        level_ = validLevel(lm ? lm->level : level_);
        completedHere_ = doubledHere_ = false;
    }
    pausedAt_.clear();
}

void InvariantCheck::afterFrame(const Autoplay::Headway* headway, const std::string& doing) {
    if (broken()) return;
    followScenes();
    // A completion: the controller of the running level has run its completion.
    bool completed = false;
    if (GameController::instance.get() != controller_.get()) {
        controller_ = GameController::instance;
        controllerCompleted_ = false;
        if (controller_ && AdsIdzcalling::instance) {
            auto rewards = rewards_;
            AdsIdzcalling::instance->subscribeReward(eng::Ref<eng::Component>(controller_.get()),
                                                     [rewards] { ++*rewards; });
        }
    }
    if (controller_ && controller_->levelCompletedRan() && !controllerCompleted_) {
        controllerCompleted_ = completed = true;
        ++totalCompletions_;
        if (++completions_ > 1)
            return fail(fmt::format("mode {} level {} completed twice from one start in the menu",
                                    mode_, level_));
        auto* pause = scene_ ? scene_->find("/Panels/Pause Panel") : nullptr;
        if (pause && engine_.ui().shown(*pause))
            return fail(fmt::format("mode {} level {} completed while the pause panel showed",
                                    mode_, level_));
        completedHere_ = true;
        ++rankSteps_;
    }
    const bool doubled = *rewards_ > rewardsSeen_;
    rewardsSeen_ = *rewards_;
    if (SaveGameData::instance) {
        const GameData now = SaveGameData::instance->gameData;
        if (last_) checkRecord(now, completed, doubled);
        last_ = now;
    }
    if (broken()) return;
    checkPause();
    if (headway && !broken()) checkHeadway(*headway, doing);
}

void InvariantCheck::checkRecord(const GameData& now, bool completed, bool doubled) {
    const GameData& was = *last_;
    auto in = [&](const char* name) {
        return (scene_ && scene_->name() == name) || left_ == name;
    };
    const bool inYard = in(LevelManager::PreFarming);
    const bool inMenu = in(LevelManager::mainmenu);

    if (now.coins != was.coins) {
        // The change must be made of what this frame allows, each part at most once.
        struct Part {
            int amount;
            bool* spent;
        };
        bool charge = false, refund = false, reward = false, twice = false;
        std::vector<Part> parts;
        if (inYard && !charged_ && price_ > 0) parts.push_back({-price_, &charge});
        // A level that cannot load gives the yard's price back.
        if (inYard && charged_ && price_ > 0) parts.push_back({price_, &refund});
        if (completed) parts.push_back({rewardOf(mode_, level_), &reward});
        if (doubled && completedHere_ && !doubledHere_)
            parts.push_back({rewardOf(mode_, level_), &twice});
        bool explained = false;
        for (unsigned mask = 1; mask < (1u << parts.size()) && !explained; ++mask) {
            long long sum = 0;
            for (size_t i = 0; i < parts.size(); ++i)
                if (mask & (1u << i)) sum += parts[i].amount;
            if (addSaturating(was.coins, sum) != now.coins) continue;
            explained = true;
            for (size_t i = 0; i < parts.size(); ++i)
                if (mask & (1u << i)) *parts[i].spent = true;
        }
        if (!explained)
            return fail(fmt::format(
                "coins went from {} to {} in \"{}\", which no price or reward of mode {} "
                "level {} explains",
                was.coins, now.coins, scene_ ? scene_->name() : "", mode_, level_));
        if (charge) charged_ = true;
        if (refund) charged_ = false;
        if (twice) doubledHere_ = true;
    }

    for (const Counter& c : kCounters) {
        int32_t a = was.*c.field, b = now.*c.field;
        if (a == b) continue;
        const bool played = completed && mode_ == c.mode;
        // The menu plays the level its counter names (one out of range plays as level 1); a
        // run started straight in the scene may play another, and the counter moves on by
        // one, or to the level after the one played.
        const bool onward =
            played && (fromMenu_ ? (a == level_ || a < 1 || a > 6) && b == level_ + 1
                                 : b == addSaturating(a, 1) || (b == level_ + 1 && b > a));
        const bool playAgain = inMenu && a == 6 && b == 1;
        if (!onward && !playAgain)
            return fail(fmt::format("{} went from {} to {} {}", c.name, a, b,
                                    played ? fmt::format("when level {} was completed", level_)
                                           : std::string("without a completion of that crop")));
    }

    if (now.modeUnlocked != was.modeUnlocked) {
        const int a = was.modeUnlocked, b = now.modeUnlocked;
        // An edited value out of range plays as the nearest valid one and is stored so at the
        // next completion, opening the next mode too when that was its mode's finish.
        const int valid = std::clamp(a, 1, 10);
        const bool finish = completed && modeFinish(mode_, level_);
        const bool opens = (finish && valid == mode_ && valid < 10 && b == valid + 1) ||
                           (completed && valid != a && b == valid);
        if (!opens)
            return fail(fmt::format("modeUnlocked went from {} to {} {}", a, b,
                                    completed ? fmt::format("when mode {} level {} was completed",
                                                            mode_, level_)
                                              : std::string("without a completion")));
    }

    if (now.rank != was.rank) {
        if (now.rank != was.rank + 1 || rankSteps_ <= 0)
            return fail(fmt::format("rank went from {} to {} with {} completion(s) to award",
                                    was.rank, now.rank, rankSteps_));
        --rankSteps_;
    }
}

void InvariantCheck::checkPause() {
    auto* pause = scene_ && scene_->name() == LevelManager::gameplay
                      ? scene_->find("/Panels/Pause Panel")
                      : nullptr;
    if (!pause || !engine_.ui().shown(*pause)) {
        pausedAt_.clear();
        return;
    }
    for (eng::VehicleController* vc : engine_.componentsOf<eng::VehicleController>()) {
        eng::SceneObject& o = vc->object();
        if (&o.scene() != scene_ || !o.activeInHierarchy()) continue;
        glm::vec3 p = o.transform().position();
        auto [it, first] = pausedAt_.emplace(&o, p);
        if (first) continue;
        glm::vec3 d = p - it->second;
        float moved = std::sqrt(d.x * d.x + d.z * d.z);
        if (moved > kPausedDrift)
            return fail(
                fmt::format("{} moved {:.1f} m while the pause panel showed", o.path(), moved));
    }
}

void InvariantCheck::checkHeadway(const Autoplay::Headway& h, const std::string& doing) {
    const double now = engine_.time().unscaledTime();
    // A completion, or a level the bot itself started over, begins afresh from the menu.
    if (!best_ || totalCompletions_ != bestCompletions_ || h.attempt != best_->attempt) {
        best_ = h;
        best_->mark = std::numeric_limits<long long>::min();
        bestCompletions_ = totalCompletions_;
        headwayAt_ = now;
        return;
    }
    if (h.mark > best_->mark) {
        best_->mark = h.mark;
        headwayAt_ = now;
        return;
    }
    if (now - headwayAt_ >= kStuckSeconds)
        fail(fmt::format("stuck: the bot made no headway for {:.0f} s ({})", kStuckSeconds, doing));
}

}  // namespace fd
