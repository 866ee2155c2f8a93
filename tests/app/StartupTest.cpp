/*
 * Starts the whole game on a save directory and checks two things: the chain of scenes up to the
 * main menu, and what the GameData file holds at different stages of it. A test can put a good
 * record or a broken file in that directory before Game is built, then run frames and compare the
 * file on disk with the record SaveGameData keeps in memory. The LoadingBar fixture stays with the
 * launch scene's loader instead and drives it by frames, by time scale or by setting the bar.
 */
#include <fstream>

#include "GameHarness.h"
#include "frontend/LoadingBarScreen.h"
#include "model/LevelManager.h"
#include "model/RecordStore.h"
#include "model/SaveGameData.h"
#include "platform/ui/Slider.h"

namespace fd {
namespace {

using test::Game;

std::filesystem::path fixture(const char* name) {
    return std::filesystem::path(FD_FIXTURES_DIR) / "save" / name;
}

TEST(Startup, ChainReachesTheMainMenuAndAcceptsTheTerms) {
    Game g("chain");
    g.start();
    EXPECT_EQ(g.sceneName(), "Launch");
    ASSERT_TRUE(g.runUntilScene("MainMenu Scene"));
    ASSERT_TRUE(LevelManager::instance);
    ASSERT_TRUE(SaveGameData::instance);
    std::string why;
    auto saved = loadRecordFile(g.dir / "GameData", &why);
    ASSERT_TRUE(saved) << why;
    // Only termsAccepted differs from a default record, so comparing whole records also catches a
    // start-up step that changes some other field.
    GameData expected;
    expected.termsAccepted = true;
    EXPECT_EQ(*saved, expected);
    EXPECT_TRUE(g.log->errors().empty());
}

TEST(Startup, FirstStartWritesTheDefaultsAtOnce) {
    Game g("first");
    g.start();
    // Read before any scene is waited for, so termsAccepted still has its default value here,
    // unlike at the main menu.
    std::string why;
    auto saved = loadRecordFile(g.dir / "GameData", &why);
    ASSERT_TRUE(saved) << why;
    EXPECT_EQ(*saved, GameData{});
}

TEST(Startup, TermsReachTheFileWhenThePrivacySceneUnloads) {
    Game g("terms");
    g.start();
    ASSERT_TRUE(g.runUntilScene("Splash"));
    // The privacy step set the flag on its first frame; the file still has the old record.
    EXPECT_TRUE(SaveGameData::instance->gameData.termsAccepted);
    std::string why;
    EXPECT_FALSE(loadRecordFile(g.dir / "GameData", &why)->termsAccepted);
    ASSERT_TRUE(g.runUntilScene("SplashScreen", 1));
    EXPECT_TRUE(loadRecordFile(g.dir / "GameData", &why)->termsAccepted);
}

TEST(Startup, SecondLaunchRunsTheSameChainOnTheSavedRecord) {
    auto dir = test::freshDir("again");
    GameData progress;
    progress.coins = 4321;
    progress.termsAccepted = true;
    std::string why;
    // The record must be on disk before start(), because the next check expects it in memory as
    // soon as start() returns.
    ASSERT_TRUE(saveRecordFile(dir / "GameData", progress, &why)) << why;
    Game g("again", dir);
    g.start();
    EXPECT_EQ(SaveGameData::instance->gameData, progress);
    ASSERT_TRUE(g.runUntilScene("Splash"));
    ASSERT_TRUE(g.runUntilScene("MainMenu Scene"));
    EXPECT_EQ(loadRecordFile(dir / "GameData", &why)->coins, 4321);
}

// One unreadable save. GoogleTest appends name to the test name, so it must be unique and use only
// letters, digits or underscores; fixture is the file copied in as GameData.
struct BadFile {
    const char* name;
    const char* fixture;
};

class StartupBadSave : public ::testing::TestWithParam<BadFile> {};

TEST_P(StartupBadSave, PlaysOnTheDefaultsWithOneErrorLine) {
    auto dir = test::freshDir("bad");
    std::filesystem::copy_file(fixture(GetParam().fixture), dir / "GameData");
    Game g("bad", dir);
    g.start();
    EXPECT_EQ(SaveGameData::instance->gameData, GameData{});
    ASSERT_TRUE(g.runUntilScene("MainMenu Scene"));
    auto errors = g.log->errors();
    // ASSERT rather than EXPECT, because the next line reads errors[0]. A count of one also means
    // that later scenes and saves add no error of their own.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GameData"), std::string::npos);
    std::string why;
    auto saved = loadRecordFile(dir / "GameData", &why);
    ASSERT_TRUE(saved) << "the next save point must overwrite the bad file: " << why;
    GameData expected;
    expected.termsAccepted = true;
    EXPECT_EQ(*saved, expected);
}

INSTANTIATE_TEST_SUITE_P(Files, StartupBadSave,
                         ::testing::Values(BadFile{"truncated", "truncated.bin"},
                                           BadFile{"foreign", "other-class.bin"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, SavedProgressFixtureLoads) {
    auto dir = test::freshDir("progress");
    std::filesystem::copy_file(fixture("progress.bin"), dir / "GameData");
    Game g("progress", dir);
    g.start();
    const GameData& d = SaveGameData::instance->gameData;
    EXPECT_EQ(d.modeUnlocked, 4);
    // A negative balance must come through as stored, neither clamped to zero nor wrapped.
    EXPECT_EQ(d.coins, -250);
    EXPECT_FLOAT_EQ(d.musicVolume, 0.25f);
    EXPECT_TRUE(g.log->errors().empty());
}

TEST(Startup, ASecondLevelManagerDestroysItselfAndTheFirstKeepsTheChoice) {
    Game g("holders");
    g.start();
    auto first = LevelManager::instance;
    first->mode = LevelManager::Corn;
    first->level = LevelManager::Watering;
    auto firstSave = SaveGameData::instance;
    std::string why;
    // Loading Launch again brings a second set of holders into the running game; the two frames
    // after it give the newcomers time to go.
    ASSERT_TRUE(g.engine->scenes().loadNow("Launch", &why)) << why;
    g.frames(2);
    EXPECT_TRUE(first);
    // Compared by address, since a new holder that had copied mode and level would pass the value
    // checks further down.
    EXPECT_EQ(LevelManager::instance.get(), first.get());
    EXPECT_EQ(SaveGameData::instance.get(), firstSave.get());
    EXPECT_EQ(LevelManager::instance->mode, LevelManager::Corn);
    EXPECT_EQ(LevelManager::instance->level, LevelManager::Watering);
    int holders = 0;
    g.engine->forEachComponent(
        [&](eng::Component& c) { holders += dynamic_cast<LevelManager*>(&c) != nullptr; });
    EXPECT_EQ(holders, 1);
}

// The loading bar fills linearly, reaches exactly 1 and only then moves on.
class LoadingBar : public ::testing::Test {
  protected:
    Game g{"bar"};
    sceneload* loader = nullptr;
    // start() comes first because the loader is looked up in the active scene. If the ASSERT
    // fails, GoogleTest skips the test body, so the tests can use loader without checking it.
    void SetUp() override {
        g.start();
        loader = g.engine->activeScene()->find("/Loader")->getComponent<sceneload>();
        ASSERT_NE(loader, nullptr);
    }
};

TEST_F(LoadingBar, ALongFrameFillsTheBarToExactlyOne) {
    g.engine->runFrame();
    ASSERT_FALSE(g.engine->scenes().loadPending());
    // One frame far longer than the time left.
    g.engine->time().setTimeScale(500.0f);
    // At 60 frames a second, a scale of 500 makes this one frame worth about 8.3 seconds. The
    // exact comparisons below need both the bar and the time to be capped, not just close.
    g.engine->runFrame();
    EXPECT_EQ(loader->loadingBar->value(), 1.0f);
    EXPECT_EQ(loader->loadingValue(), loader->totalTime);
    // The value-changed binding asked for the next scene once the bar was full.
    EXPECT_TRUE(g.engine->scenes().loadPending());
}

TEST_F(LoadingBar, LoadSceneBelowFullDoesNothing) {
    loader->loadingBar->setValue(0.9999f);
    loader->LoadScene();
    EXPECT_FALSE(g.engine->scenes().loadPending());
}

TEST_F(LoadingBar, LoadSceneOnAFullBarRequestsTheSceneAgain) {
    ASSERT_TRUE(g.runUntil([&] { return g.engine->scenes().loadPending(); }, 5));
    EXPECT_EQ(loader->loadingBar->value(), 1.0f);
    // A request is already pending here; asking again must neither cancel it nor lead anywhere but
    // Splash.
    loader->LoadScene();
    EXPECT_TRUE(g.engine->scenes().loadPending());
    g.engine->runFrame();
    EXPECT_EQ(g.sceneName(), "Splash");
}

TEST_F(LoadingBar, FillsLinearlyOverItsTotalTime) {
    // Halfway through the launch bar, it is half full.
    int frames = static_cast<int>(loader->totalTime * 60.0f / 2.0f);
    g.frames(frames);
    // With a totalTime of 3 seconds, 90 frames would run and each would add 1/180, so this
    // tolerance would allow three frames of drift.
    EXPECT_NEAR(loader->loadingBar->value(), 0.5f, 1.0f / 60.0f);
}

}  // namespace
}  // namespace fd
