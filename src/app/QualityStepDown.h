#pragma once
// What the player's machine cannot hold, it does not keep: when the frames of a level take
// longer than the budget (median over its first seconds of play) at the level in force, the
// quality steps down one level, the log says why, and the preferences keep the lower level as
// the machine's ceiling for later runs. A level chosen with --quality is the player's: it is
// never stepped down, and it clears the kept ceiling.
#include <string>
#include <vector>

namespace eng {
class Engine;
class Scene;
}  // namespace eng

namespace fd {

class QualityStepDown {
  public:
    static constexpr double kBudgetMs = 33.0;
    static constexpr double kPlaySeconds = 3.0;
    static constexpr const char* kPrefKey = "quality_ceiling";

    // Applies the kept ceiling, or forgets it when the player has forced a level.
    explicit QualityStepDown(eng::Engine& engine);

    // After each frame: how long its work took and how long the frame lasted (its real
    // time, the wait included).
    void afterFrame(double workMs, double frameSeconds);

  private:
    eng::Engine& engine_;
    const eng::Scene* level_ = nullptr;  // the level being measured
    bool judged_ = false;                // its first seconds are measured
    double played_ = 0;
    std::vector<double> ms_;
};

}  // namespace fd
