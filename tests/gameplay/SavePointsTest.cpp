// What reaches the disk before the app can be killed without notice: the rank step and the
// double reward on the completion panel, and everything on a trip to the background.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "model/RecordStore.h"

namespace fd::test {
namespace {

GameData onDisk(const Game& g) {
    std::string why;
    auto stored = loadRecordFile(g.dir / SaveGameData::fileName, &why);
    EXPECT_TRUE(stored) << why;
    return stored.value_or(GameData{});
}

TEST(SavePoints, TheRankStepIsOnDiskBeforeThePanelShows) {
    Gameplay g(1, 1, "rank-saved");
    g.gc().LevelCompleted();
    g.frames(1);
    EXPECT_EQ(onDisk(g).rank, 2);
    g.seconds(3.05);
    ASSERT_TRUE(g.shown("/Panels/Objective Completed"));
    EXPECT_EQ(onDisk(g), SaveGameData::instance->gameData);
}

TEST(SavePoints, TheDoubleRewardIsOnDiskWhenPaid) {
    Gameplay g(2, 1, "double-saved");
    g.gc().LevelCompleted();
    const int32_t paid = onDisk(g).coins;
    g.gc().Doublereward();
    EXPECT_EQ(onDisk(g).coins, paid + 2500);
}

TEST(SavePoints, GoingToTheBackgroundSavesTheRecord) {
    Gameplay g(1, 1, "background-saved");
    SaveGameData::instance->gameData.coins = 4321;  // changed since the last save point
    g.backend->pendingInput().toBackground = true;
    g.engine->runFrame();
    ASSERT_TRUE(g.engine->inBackground());
    EXPECT_EQ(onDisk(g).coins, 4321);
    // Coming back is not a save point; nothing is written twice for one trip.
    SaveGameData::instance->gameData.coins = 99;
    g.backend->pendingInput().toForeground = true;
    g.engine->runFrame();
    EXPECT_EQ(onDisk(g).coins, 4321);
}

}  // namespace
}  // namespace fd::test
