#include "app/QualityStepDown.h"

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "model/LevelManager.h"

namespace fd {
namespace {

using test::Game;

// A machine of a given speed, as the step-down sees it: each frame's work time is fed by hand.
struct Machine {
    Game game;
    explicit Machine(const std::string& tag, std::filesystem::path data = {}, int forced = -1)
        : game(tag, std::move(data)) {
        if (forced >= 0) game.engine->platform().forceQualityLevel(forced);
    }
    bool playLevel() {
        Options o;
        o.scene = LevelManager::gameplay;
        o.mode = 1;
        o.level = 1;
        return game.start(o);
    }
    eng::PlatformServices& platform() { return game.engine->platform(); }
    // `seconds` of frames that each take `ms` to work out and last as long.
    static void frames(QualityStepDown& s, double ms, double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += ms / 1000) s.afterFrame(ms, ms / 1000);
    }
    bool logged(const std::string& text) const {
        for (const auto& line : game.log->lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
};

struct Case {
    const char* what;
    int start;
    double ms;
    int after;
};

class Judgement : public ::testing::TestWithParam<Case> {};

TEST_P(Judgement, TheFirstSecondsOfALevelDecide) {
    const Case& c = GetParam();
    Machine m("stepdown");
    ASSERT_TRUE(m.playLevel());
    m.platform().setQualityLevel(c.start);
    QualityStepDown s(*m.game.engine);
    Machine::frames(s, c.ms, 2.9);
    EXPECT_EQ(m.platform().qualityLevel(), c.start) << "judged before the level's first 3 s";
    Machine::frames(s, c.ms, 0.2);
    EXPECT_EQ(m.platform().qualityLevel(), c.after);
    const bool stepped = c.after != c.start;
    EXPECT_EQ(m.game.engine->prefs().hasKey(QualityStepDown::kPrefKey), stepped);
    if (stepped) {
        EXPECT_EQ(m.game.engine->prefs().getInt(QualityStepDown::kPrefKey), c.after);
        EXPECT_TRUE(m.logged(fmt::format("quality {} -> {}", c.start, c.after)));
    }
    // Later frames of the same level are not judged again, however slow.
    Machine::frames(s, 200, 5);
    EXPECT_EQ(m.platform().qualityLevel(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Judgement,
    ::testing::Values(Case{"slow at the top", 2, 40, 1}, Case{"slow in the middle", 1, 34, 0},
                      Case{"just inside the budget", 2, 33, 2}, Case{"fast", 2, 16, 2},
                      Case{"slow at the bottom: nothing lower", 0, 90, 0}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(QualityStepDown, AFewLongFramesDoNotMoveTheMedian) {
    Machine m("hitches");
    ASSERT_TRUE(m.playLevel());
    m.platform().setQualityLevel(2);
    QualityStepDown s(*m.game.engine);
    for (int i = 0; i < 20; ++i) s.afterFrame(400, 0.016);  // the load, a stall
    Machine::frames(s, 16, 3);
    EXPECT_EQ(m.platform().qualityLevel(), 2);
}

TEST(QualityStepDown, PausedFramesAreNotPlay) {
    Machine m("paused");
    ASSERT_TRUE(m.playLevel());
    m.platform().setQualityLevel(2);
    QualityStepDown s(*m.game.engine);
    m.game.engine->time().setTimeScale(0);
    Machine::frames(s, 60, 5);
    EXPECT_EQ(m.platform().qualityLevel(), 2);
    m.game.engine->time().setTimeScale(1);
    Machine::frames(s, 60, 3.1);
    EXPECT_EQ(m.platform().qualityLevel(), 1);
}

TEST(QualityStepDown, TheLowerLevelIsKeptUntilThePlayerChoosesOne) {
    const auto data = test::freshDir("kept");
    {
        Machine m("slow", data);
        ASSERT_TRUE(m.playLevel());
        m.platform().setQualityLevel(2);
        QualityStepDown s(*m.game.engine);
        Machine::frames(s, 50, 3.1);
        ASSERT_EQ(m.platform().qualityLevel(), 1);
        m.game.dir.clear();  // the next run reads the same folder
    }
    {
        // The next run: the memory tier asks for the top level and gets the kept one.
        Machine m("again", data);
        QualityStepDown s(*m.game.engine);
        m.platform().setQualityLevel(2);
        EXPECT_EQ(m.platform().qualityLevel(), 1);
        m.game.dir.clear();
    }
    {
        // --quality: the player's level, never stepped down, and the kept one is forgotten.
        Machine m("forced", data, 2);
        ASSERT_TRUE(m.playLevel());
        QualityStepDown s(*m.game.engine);
        EXPECT_FALSE(m.game.engine->prefs().hasKey(QualityStepDown::kPrefKey));
        Machine::frames(s, 80, 4);
        EXPECT_EQ(m.platform().qualityLevel(), 2);
        m.game.dir.clear();
    }
    Machine m("free again", data);
    QualityStepDown s(*m.game.engine);
    m.platform().setQualityLevel(2);
    EXPECT_EQ(m.platform().qualityLevel(), 2);
}

}  // namespace
}  // namespace fd
