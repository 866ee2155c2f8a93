// Completing a level with an edited save whose numbers sit at their limits: they stay there.
#include <limits>

#include "GameplayFixture.h"

namespace fd {
namespace {

using test::Gameplay;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct Edge {
    const char* name;
    int mode, level;
    GameData before;
    bool doubleReward;
    GameData after;
};

GameData with(int32_t GameData::*field, int32_t value, GameData g = {}) {
    g.*field = value;
    return g;
}

// A record whose wheat counter offers harvesting.
const GameData harvesting = with(&GameData::mode1_Level, 4);

class SavedNumberLimits : public ::testing::TestWithParam<Edge> {};

TEST_P(SavedNumberLimits, StayAtTheLimitWhenALevelCompletes) {
    const Edge& e = GetParam();
    Gameplay g(e.mode, e.level, "limits");
    SaveGameData::instance->gameData = e.before;
    g.gc().LevelCompleted();
    if (e.doubleReward) g.gc().Doublereward();
    const GameData& got = SaveGameData::instance->gameData;
    EXPECT_EQ(got.coins, e.after.coins);
    EXPECT_EQ(got.rank, e.after.rank);
    EXPECT_EQ(got.mode1_Level, e.after.mode1_Level);
}

INSTANTIATE_TEST_SUITE_P(Table, SavedNumberLimits,
                         ::testing::Values(
                             // Harvesting: coins and the level counter, no rank step.
                             Edge{"coins", 1, 4, with(&GameData::coins, kMax, harvesting), false,
                                  with(&GameData::mode1_Level, 5, with(&GameData::coins, kMax))},
                             Edge{"coins with the double reward", 1, 4,
                                  with(&GameData::coins, kMax - 2000, harvesting), true,
                                  with(&GameData::mode1_Level, 5, with(&GameData::coins, kMax))},
                             // Out of range, the counter plays as "all done" and is stored so.
                             Edge{"level counter", 1, 4, with(&GameData::mode1_Level, kMax), false,
                                  with(&GameData::coins, 2500, with(&GameData::mode1_Level, 6))},
                             // Ploughing gives a rank step.
                             Edge{"rank", 1, 1, with(&GameData::rank, kMax), false,
                                  with(&GameData::mode1_Level, 2,
                                       with(&GameData::coins, 2500, with(&GameData::rank, kMax)))}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
}  // namespace fd
