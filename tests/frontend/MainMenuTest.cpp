/*
 * Drives the main menu scene by taps and the confirm key, then checks the widgets on show, the
 * mode and level held by LevelManager, and the save record. Record fields and LevelManager's
 * request flags are set before the scene is opened, because the tests check what the menu makes of
 * them as it loads. From the main screen the way leads through Start to the list of modes, on to
 * the objective panel and from there to the yard. A new Menu is made for each case, so no case
 * starts from the widgets or record another has changed.
 */
#include <fstream>
#include <limits>

#include "FrontEndFixture.h"
#include "frontend/MainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ShineEffect.h"
#include "platform/ui/Slider.h"

namespace fd {
namespace {

const std::string kList = "/Levels Canvas/Mode Selection/Mode List";
// Ends just before the card's number, so a card's parts are reached as kCards + "3/Active" or
// kCards + "4/Locked".
const std::string kCards = kList + "/Viewport/Content/Mode ";
const std::string kPanel = "/Levels Canvas/Mode Selection/Objective Panel";
// One button with two roles: on the list it reads SELECT and opens the objective panel, on the
// panel it reads PLAY and starts the level.
const std::string kPlay = "/Levels Canvas/Mode Selection/Play";
const std::string kAgain = "/Levels Canvas/Mode Selection/Play Again";
const std::string kHeading = "/Levels Canvas/Header/Heading";

struct Menu : test::FrontEnd {
    MainMenu& menu() { return *at("/Menu").getComponent<MainMenu>(); }
    void toSelection() {
        seconds(0.5);  // the start button slides in
        tap("/Main Canvas/Start");
    }
    // Reads the whole log again on each call, so events written since the last call are included.
    // A file that cannot be opened gives an empty string.
    std::string analytics() {
        std::ifstream in(dir / "analytics.jsonl");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    float scrollX() { return at(kList).getComponent<eng::ScrollRect>()->normalizedPosition().x; }
    // Counts the cards whose effect is enabled, whether or not the card is visible, so a shine
    // left on under a locked card is counted too.
    int shining() {
        int n = 0;
        for (int m = 1; m <= 10; ++m)
            if (at(kCards + std::to_string(m) + "/Active")
                    .getComponent<eng::ShineEffect>()
                    ->enabled())
                ++n;
        return n;
    }
    // The path of the card part that holds the selection frame, found by trying the frame's path
    // under each card from 1 to 10. It is empty when no card has the frame.
    std::string frameParent() {
        auto* o = engine->activeScene()->find(kCards + "1/Active/Selection Frame");
        for (int m = 1; !o && m <= 10; ++m)
            o = engine->activeScene()->find(kCards + std::to_string(m) + "/Active/Selection Frame");
        return o ? o->transform().parent()->object().path() : "";
    }
};

// The objective panel by the crop's counter: the level's texts, the bar and the level chosen.
TEST(MainMenuObjective, ShowsTheLevelTheCounterHasReached) {
    struct Case {
        int counter;
        std::string heading;  // "" : the heading stays as it was
        // A fifth for each level already done: counter 3 means two of five are behind, so 40%, and
        // only counter 6 gives 100%.
        std::string percent;
        int level;  // the level selected
        bool again;
    } cases[] = {
        {1, "PLOUGHING", "0%", 1, false},
        {3, "WATERING", "40%", 3, false},
        {5, "SELLING", "80%", 5, false},  // the selling level is still to play
        {6, "LEVELS COMPLETED", "100%", 5, true},
        // An edited counter plays as the nearest valid one.
        {0, "PLOUGHING", "0%", 1, false},
        {-4, "PLOUGHING", "0%", 1, false},
        {9, "LEVELS COMPLETED", "100%", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        Menu t;
        t.record().mode1_Level = c.counter;
        t.open(LevelManager::mainmenu);
        t.toSelection();
        // Still on the list here, so this tap chooses the mode and opens its panel; it does not
        // start the level.
        t.tap(kPlay);
        EXPECT_TRUE(t.shown(kPanel));
        EXPECT_FALSE(t.shown(kList));
        EXPECT_EQ(t.text(kHeading), c.heading);
        EXPECT_EQ(t.text(kPanel + "/Progress Bar/Percent"), c.percent);
        EXPECT_EQ(static_cast<int>(LevelManager::instance->level), c.level);
        EXPECT_EQ(t.shown(kAgain), c.again);
        // PLAY and Play Again take each other's place, so exactly one of them is on show.
        EXPECT_EQ(t.shown(kPlay), !c.again);
        if (!c.again) {
            EXPECT_EQ(t.text(kPlay + "/Label"), "PLAY");
        }
        // Counters 1, 0 and -4 must all show the first level's text.
        if (c.counter <= 1) {
            EXPECT_EQ(t.text(kPanel + "/Objective"), t.menu().levelGuidlines.at(0));
        }
        EXPECT_EQ(t.record().mode1_Level, c.counter) << "the record keeps what it held";
    }
}

// PLAY logs the start event and leaves for the yard after the loading pause.
TEST(MainMenuObjective, PlayLogsTheStartEventAndLoadsTheYard) {
    // The highest unlocked mode is the one the menu selects by itself, so unlocked and mode are
    // equal in every row. Modes 2 and 10 have no level in their event name.
    struct Case {
        int unlocked, mode, counter;
        std::string event;
    } cases[] = {{1, 1, 1, "MOD_1_Lvl_1STRT"},
                 {7, 7, 3, "MOD_7_Lvl_3STRT"},
                 {2, 2, 1, "MOD_2_STRT"},
                 {10, 10, 1, "MOD_10_STRT"},
                 {1, 1, 6, "MOD_1_Lvl_6STRT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        Menu t;
        t.record().modeUnlocked = c.unlocked;
        // Both counters get the value, so the rows for modes 1 and 7 can share this line.
        t.record().mode7_Level = t.record().mode1_Level = c.counter;
        t.open(LevelManager::mainmenu);
        t.toSelection();
        EXPECT_EQ(static_cast<int>(LevelManager::instance->mode), c.mode);
        t.tap(kPlay);
        // A chore shows its own texts and no bar.
        EXPECT_EQ(t.shown(kPanel + "/Progress Bar"), !isFarmChore(c.mode));
        t.tap(c.counter > 5 ? kAgain : kPlay);
        // Play Again sets the counter back to 1 before logging, so the event to look for is the
        // one for level 1. This row's own event only labels the trace, and the checks below are
        // skipped.
        if (c.counter > 5) {
            EXPECT_EQ(t.record().mode1_Level, 1);  // played again from level 1
            EXPECT_NE(t.analytics().find("MOD_1_Lvl_1STRT"), std::string::npos);
            continue;
        }
        EXPECT_EQ(LevelManager::instance->scene, LevelManager::Scene::PreFarming);
        // The quotes around the name make this match a complete JSON string, not part of a longer
        // event name.
        EXPECT_NE(t.analytics().find("\"" + c.event + "\""), std::string::npos);
        EXPECT_TRUE(t.shown("/Levels Canvas/Loading Panel"));
        EXPECT_TRUE(t.runUntilScene(LevelManager::PreFarming, 3));
    }
}

TEST(MainMenuObjective, CloseScrollsTheListBackThenLeavesForTheMainScreen) {
    for (int mode = 1; mode <= 10; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        Menu t;
        t.record().modeUnlocked = mode;  // the menu selects it and brings it into view
        t.open(LevelManager::mainmenu);
        t.toSelection();
        // A tap lands on the middle of the card, so this works for the later modes only because
        // the list has already scrolled to them.
        t.tap(kCards + std::to_string(mode) + "/Active");
        EXPECT_EQ(static_cast<int>(LevelManager::instance->mode), mode);
        t.tap(kPlay);
        // The first Close goes from the panel back to the list; the second, below, leaves the list
        // for the main screen.
        t.tap("/Levels Canvas/Header/Close");
        EXPECT_FALSE(t.shown(kPanel));
        EXPECT_TRUE(t.shown(kList));
        EXPECT_EQ(t.text(kHeading), "MODE SELECTION");
        EXPECT_EQ(t.text(kPlay + "/Label"), "SELECT");
        t.seconds(2);  // the elastic list settles
        // The list comes to rest a tenth further along for each mode, so mode 7 gives 0.7 and mode
        // 10 the far end at 1.0. Modes 1 and 2 stay at the start.
        EXPECT_NEAR(t.scrollX(), mode >= 3 ? mode * 0.1f : 0.0f, 0.01f);
        t.tap("/Levels Canvas/Header/Close");
        EXPECT_TRUE(t.at("/Main Canvas").getComponent<eng::Canvas>()->enabled());
        EXPECT_FALSE(t.at("/Levels Canvas").getComponent<eng::Canvas>()->enabled());
    }
}

// After the gameplay scene asked for the next level, the menu opens that mode's objective at
// its new counter, whatever modeUnlocked says.
TEST(MainMenuObjective, NextLevelRequestOpensTheObjectiveOfTheModeJustPlayed) {
    Menu t;
    // Lower than the mode just played, so a menu that went by modeUnlocked would open Wheat and
    // fail the checks below.
    t.record().modeUnlocked = 1;
    t.record().mode5_Level = 2;
    LevelManager::instance->mode = LevelManager::Corn;
    LevelManager::isNextLevel = true;
    t.open(LevelManager::mainmenu);
    // The flag is static and outlives the scene, so the menu has to clear it, or its next opening
    // would jump to the panel again.
    EXPECT_FALSE(LevelManager::isNextLevel);
    EXPECT_TRUE(t.shown(kPanel));
    EXPECT_EQ(t.text(kHeading), "SEEDING");
    EXPECT_EQ(static_cast<int>(LevelManager::instance->mode), 5);
    EXPECT_EQ(static_cast<int>(LevelManager::instance->level), 2);
    // The keyboard goes on from here as NEXT LEVEL did: Enter presses PLAY.
    t.backend->pendingInput().confirm = true;
    EXPECT_TRUE(t.runUntilScene(LevelManager::PreFarming, 10));
}

// From the main screen the keyboard alone plays the newest mode: START, SELECT, PLAY.
TEST(MainMenuObjective, EnterThreeTimesPlaysTheNewestMode) {
    Menu t;
    t.record().modeUnlocked = 3;
    t.open(LevelManager::mainmenu);
    t.seconds(2);  // the buttons slide in
    // One confirm press, then a second for the menu to act on it before the next press.
    auto enter = [&] {
        t.backend->pendingInput().confirm = true;
        t.seconds(1);
    };
    enter();
    EXPECT_TRUE(t.shown(kList));
    enter();
    EXPECT_TRUE(t.shown(kPanel));
    EXPECT_EQ(static_cast<int>(LevelManager::instance->mode), 3);
    // The last press is not followed by the fixed wait, since runUntilScene does the waiting
    // itself.
    t.backend->pendingInput().confirm = true;
    EXPECT_TRUE(t.runUntilScene(LevelManager::PreFarming, 10));
}

TEST(MainMenuObjective, NextMissionRequestOpensTheListAtTheNewestMode) {
    Menu t;
    t.record().modeUnlocked = 3;
    LevelManager::isNextMission = true;
    t.open(LevelManager::mainmenu);
    EXPECT_FALSE(LevelManager::isNextMission);
    EXPECT_TRUE(t.shown(kList));
    EXPECT_FALSE(t.shown(kPanel));
    EXPECT_EQ(static_cast<int>(LevelManager::instance->mode), 3);
    EXPECT_TRUE(t.shown(kCards + "3/Active"));
    EXPECT_TRUE(t.shown(kCards + "4/Locked"));
    EXPECT_FALSE(t.shown(kCards + "4/Active"));
}

// A foreign or edited save with modeUnlocked out of range plays as the nearest valid value:
// below 1 Wheat is open, framed and shining; above 10 every mode is. The stored value is kept.
TEST(MainMenuObjective, ModeUnlockedOutOfRangePlaysAsTheNearestValidValue) {
    struct Case {
        // The stored value, and the mode it plays as, which is also the number of cards that are
        // open.
        int unlocked, open;
    };
    for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{14, 10}}) {
        SCOPED_TRACE(c.unlocked);
        Menu t;
        t.record().modeUnlocked = c.unlocked;
        t.open(LevelManager::mainmenu);
        t.toSelection();
        EXPECT_EQ(t.shining(), 1);
        EXPECT_EQ(t.frameParent(), "/Levels Canvas/Mode Selection/Mode List/Viewport/Content/Mode " +
                                       std::to_string(c.open) + "/Active");
        EXPECT_EQ(static_cast<int>(LevelManager::instance->mode), c.open);
        for (int m = 1; m <= 10; ++m) {
            // Every card shows either its Active or its Locked part, never both: with open at 1,
            // card 1 is active and cards 2 to 10 are locked.
            EXPECT_EQ(t.shown(kCards + std::to_string(m) + "/Active"), m <= c.open) << m;
            EXPECT_EQ(t.shown(kCards + std::to_string(m) + "/Locked"), m > c.open) << m;
        }
        EXPECT_EQ(t.record().modeUnlocked, c.unlocked);
        EXPECT_EQ(t.log->errors(), std::vector<std::string>{});
        t.tap(kPlay);
        EXPECT_TRUE(t.shown(kPanel));
    }
}

TEST(MainMenuScreen, ShowsTheBalanceWithoutItsSignAndTheNewestModeShines) {
    Menu t;
    t.record().coins = -400;
    t.record().modeUnlocked = 2;
    t.open(LevelManager::mainmenu);
    EXPECT_EQ(t.text("/Main Canvas/Coins/Amount"), "400");
    t.toSelection();
    // The count and the check on card 2 belong together: one effect is on, and it is the newest
    // mode's.
    EXPECT_EQ(t.shining(), 1);
    EXPECT_TRUE(t.at(kCards + "2/Active").getComponent<eng::ShineEffect>()->enabled());
    EXPECT_EQ(t.frameParent(), kCards + "2/Active");
}

TEST(MainMenuExtras, RatingStarsPickTheFollowUpButton) {
    Menu t;
    t.open(LevelManager::mainmenu);
    const std::string p = "/Main Canvas/Rate Us Panel";
    // Counts the filled stars on show, so choosing star 3 must give 3.
    auto filled = [&] {
        int n = 0;
        for (int s = 1; s <= 5; ++s)
            n += t.shown(p + "/Window/Star " + std::to_string(s) + "/Filled");
        return n;
    };
    t.seconds(1);  // the buttons slide in
    t.tap("/Main Canvas/Rate Us");
    EXPECT_TRUE(t.shown(p));
    EXPECT_EQ(filled(), 0);
    EXPECT_TRUE(t.shown(p + "/Window/Feedback"));
    struct Step {
        int star;
        // Four stars or more offer Rate, fewer offer Feedback. The steps go down as well as up, so
        // stars filled by a higher choice must empty again.
        bool rate;
    } steps[] = {{5, true}, {3, false}, {4, true}, {1, false}};
    for (auto s : steps) {
        t.tap(p + "/Window/Star " + std::to_string(s.star));
        EXPECT_EQ(filled(), s.star);
        EXPECT_EQ(t.shown(p + "/Window/Rate"), s.rate);
        EXPECT_EQ(t.shown(p + "/Window/Feedback"), !s.rate);
    }
    // Feedback is on show because the last step chose one star.
    t.tap(p + "/Window/Feedback");
    EXPECT_TRUE(t.shown(p + "/Feedback Dialogue"));
    t.tap(p + "/Feedback Dialogue/OK");
    EXPECT_FALSE(t.shown(p));
    // Opening again starts from no star, the dialogue closed.
    t.tap("/Main Canvas/Rate Us");
    EXPECT_EQ(filled(), 0);
    EXPECT_FALSE(t.shown(p + "/Feedback Dialogue"));
    EXPECT_TRUE(t.shown(p + "/Window/Feedback"));
}

TEST(MainMenuExtras, MusicSliderSetsTheVolumeAndTheRecordKeepsItAfterUnload) {
    Menu t;
    t.open(LevelManager::mainmenu);
    auto& slider = *t.at("/Main Canvas/Music/Slider").getComponent<eng::Slider>();
    auto& music = *t.at("/Sound").getComponent<eng::AudioSource>();
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    auto r = *t.engine->ui().screenRect(slider.object());
    // A press one unit inside the left edge puts the slider close to zero. tap() would press the
    // middle, which could not be told from the starting value of 0.5.
    t.backend->queue({eng::PointerEvent::Type::Down, 1, r.x + 1, r.y + r.h / 2});
    t.backend->queue({eng::PointerEvent::Type::Up, 1, r.x + 1, r.y + r.h / 2});
    t.engine->runFrame();
    EXPECT_LT(slider.value(), 0.02f);
    EXPECT_FLOAT_EQ(music.volume(), slider.value());
    // Copied because the slider goes away with the old scene; after the reload neither slider nor
    // music may be used, so the audio source is looked up again below.
    float set = slider.value();
    t.open(LevelManager::mainmenu);  // unloads the old menu, which writes the record
    // Loads the saved data afresh instead of asking record(), so the check covers what was written
    // and not just what is in memory.
    auto stored = SaveGameData::BinaryLoadData();
    ASSERT_TRUE(stored);
    EXPECT_FLOAT_EQ(stored->musicVolume, set);
    EXPECT_FLOAT_EQ(t.at("/Sound").getComponent<eng::AudioSource>()->volume(), set);
}

// An edited save whose volume is not a number plays at a new save's volume.
TEST(MainMenuExtras, AVolumeThatIsNotANumberPlaysAsTheDefault) {
    // Limiting the value to a range would not be enough: NaN fails every comparison and can pass
    // through, and positive infinity would become full volume instead of the default.
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        Menu t;
        t.record().musicVolume = bad;
        t.open(LevelManager::mainmenu);
        EXPECT_FLOAT_EQ(t.at("/Main Canvas/Music/Slider").getComponent<eng::Slider>()->value(),
                        0.5f);
        EXPECT_FLOAT_EQ(t.at("/Sound").getComponent<eng::AudioSource>()->volume(), 0.5f);
    }
}

TEST(MainMenuExtras, MoreGamesOpensItsPanelAndQuitQuits) {
    Menu t;
    t.open(LevelManager::mainmenu);
    t.seconds(1);
    t.tap("/Main Canvas/More Games");
    EXPECT_TRUE(t.shown("/Main Canvas/More Games Panel"));
    t.tap("/Main Canvas/More Games Panel/Window/OK");
    EXPECT_FALSE(t.shown("/Main Canvas/More Games Panel"));
    // Checked before the tap on Quit, so the request seen afterwards can only come from that
    // button.
    EXPECT_FALSE(t.engine->quitRequested());
    t.tap("/Main Canvas/Quit");
    EXPECT_TRUE(t.engine->quitRequested());
}

}  // namespace
}  // namespace fd
