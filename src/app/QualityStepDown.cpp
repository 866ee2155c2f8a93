/*
 * Times the frames of each gameplay scene and lowers the quality ceiling by one when their median
 * is over budget. The constructor applies a ceiling kept by an earlier run, or deletes it when the
 * quality is forced. afterFrame then collects samples until enough play time has passed and judges
 * once per level entered, so one level costs at most one step.
 */
#include "app/QualityStepDown.h"

#include <algorithm>

#include "model/LevelManager.h"
#include "platform/Engine.h"

namespace fd {

QualityStepDown::QualityStepDown(eng::Engine& engine) : engine_(engine) {
    auto& prefs = engine_.prefs();
    if (engine_.platform().qualityForced()) {
        if (prefs.hasKey(kPrefKey)) {
            prefs.deleteKey(kPrefKey);
            prefs.save();
        }
        return;
    }
    if (prefs.hasKey(kPrefKey)) engine_.platform().setQualityCeiling(prefs.getInt(kPrefKey, 2));
}

void QualityStepDown::afterFrame(double workMs, double frameSeconds) {
    const eng::Scene* scene = engine_.activeScene();
    const bool inLevel = scene && scene->name() == LevelManager::gameplay;
    if (!inLevel) {
        level_ = nullptr;
        return;
    }
    if (scene != level_) {  // a new level: measure its first seconds afresh
        level_ = scene;
        judged_ = false;
        played_ = 0;
        ms_.clear();
    }
    auto& platform = engine_.platform();
    // Paused frames (a menu over the level) draw the level too, but are not play.
    if (judged_ || platform.qualityForced() || engine_.time().timeScale() <= 0) return;
    ms_.push_back(workMs);
    played_ += frameSeconds;
    // Play time adds up from whole frame lengths, while the samples hold only the work, so waiting
    // between frames does not count against the machine.
    if (played_ < kPlaySeconds) return;
    judged_ = true;
    // With an even count this is the upper middle: of 4 samples, index 2, the third smallest.
    const auto middle = ms_.begin() + static_cast<long>(ms_.size() / 2);
    std::nth_element(ms_.begin(), middle, ms_.end());
    const double median = *middle;
    const int level = platform.qualityLevel();
    if (median <= kBudgetMs || level <= 0) return;
    engine_.log().info(
        "quality {} -> {}: the level's frames took {:.1f} ms (median of its first {:.0f} s), "
        "more than the {:.0f} ms this machine must hold",
        level, level - 1, median, kPlaySeconds, kBudgetMs);
    platform.setQualityCeiling(level - 1);
    auto& prefs = engine_.prefs();
    prefs.setInt(kPrefKey, level - 1);
    prefs.save();
}

}  // namespace fd
