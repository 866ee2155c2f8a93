/*
 * Checks three services that start up with the game: the graphics settings chosen from memory, the
 * sound cues and the analytics start. Each test boots its own Game, sets the condition it needs,
 * adds the component or starts the engine, and then reads the result from the backend or the log.
 * The order matters: memory size, forced quality and forced status are set before the code that
 * reads them gets to run.
 */
#include <fstream>

#include "../app/GameHarness.h"
#include "monetisation/AnalyticsInitialization.h"
#include "platform/audio/AudioSource.h"
#include "settings/GraphicSettings.h"
#include "settings/SoundManager.h"

namespace fd {
namespace {

using test::Game;

// The cases sit on both sides of each boundary: 2200 MB still gives level 0 and 2201 gives level
// 1; 4200 stays at level 1 and 4201 gives level 2, where the frame rate also goes from 30 to 45.
struct Tier {
    int mb, level, fps;
};

class QualityTiers : public ::testing::TestWithParam<Tier> {};

TEST_P(QualityTiers, MemoryPicksLevelAndFrameRateOnTheFirstFrame) {
    Game g("tier");
    g.start();
    auto& p = g.engine->platform();
    p.overrideSystemMemory(GetParam().mb);
    // Turned on first, so that the 0 expected below can only come from the component switching it
    // off.
    p.setVSyncCount(1);
    auto& o = g.engine->activeScene()->createObject("Graphics");
    o.addComponent<GraphicSettings>();
    // A single frame must be enough; the platform's values and those the backend received are then
    // compared, so a level that is stored but not passed on fails.
    g.engine->runFrame();
    EXPECT_EQ(p.vSyncCount(), 0);
    EXPECT_EQ(g.backend->vsync(), 0);
    EXPECT_EQ(p.qualityLevel(), GetParam().level);
    EXPECT_EQ(g.backend->quality(), GetParam().level);
    EXPECT_EQ(p.targetFrameRate(), GetParam().fps);
}

// With 1024 MB the tier alone would give level 0, so a 2 after the frame shows that the forced
// level held.
TEST(QualityOverride, ALevelForcedByThePlayerWinsOverTheMemoryTier) {
    Game g("forced");
    g.start();
    auto& p = g.engine->platform();
    p.overrideSystemMemory(1024);  // tier 0, frame rate 30
    p.forceQualityLevel(2);
    auto& o = g.engine->activeScene()->createObject("Graphics");
    o.addComponent<GraphicSettings>();
    g.engine->runFrame();
    EXPECT_EQ(p.qualityLevel(), 2);
    EXPECT_EQ(g.backend->quality(), 2);
    EXPECT_EQ(p.targetFrameRate(), 30);  // only the level is the player's
}

// 4200 MB falls between the published tiers; it takes the middle one.
INSTANTIATE_TEST_SUITE_P(Memory, QualityTiers,
                         ::testing::Values(Tier{1024, 0, 30}, Tier{2200, 0, 30}, Tier{2201, 1, 30},
                                           Tier{4199, 1, 30}, Tier{4200, 1, 30}, Tier{4201, 2, 45},
                                           Tier{12000, 2, 45}));

// Two sources on two objects: the music, which also carries the one-shot cues, and the harvester's
// engine loop. The scene owns the objects and components; the pointers here only refer to them and
// are good while that scene lives.
class Cues : public ::testing::Test {
  protected:
    Game g{"cues"};
    SoundManager* sm = nullptr;
    eng::AudioSource* music = nullptr;
    eng::AudioSource* engineSound = nullptr;
    void SetUp() override {
        g.start();
        auto& o = g.engine->activeScene()->createObject("Sound");
        music = &o.addComponent<eng::AudioSource>();
        music->setClip({"music"});
        music->loop = true;
        music->play();
        auto& h = g.engine->activeScene()->createObject("Harvester Engine");
        engineSound = &h.addComponent<eng::AudioSource>();
        // Keeps the engine silent until HarvesterSoundOn, so that isPlaying tells what the manager
        // did.
        engineSound->playOnAwake = false;
        engineSound->setClip({"harvester"});
        engineSound->loop = true;
        sm = &o.addComponent<SoundManager>();
        sm->audioSource = music;
        sm->harvesterSource = engineSound;
        // Only these three cues get a clip. The cow, crop and grain clips stay unset, which the
        // missing-clip test relies on.
        sm->objectiveSound = {"objective"};
        sm->buttonClick = {"click"};
        sm->win = {"win"};
    }
    // Clip names in the order they were asked for. Looping sources such as the music are not
    // expected here, so an empty list means that no cue sounded.
    std::vector<std::string> shots() const {
        std::vector<std::string> out;
        for (auto& s : g.backend->nullAudio().oneShots()) out.push_back(s.clip);
        return out;
    }
};

TEST_F(Cues, OneShotsPlayTogetherOverTheMusic) {
    sm->ObjectiveCompletedSound();
    sm->ButtonClickSound();
    EXPECT_EQ(shots(), (std::vector<std::string>{"objective", "click"}));
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(Cues, MissingClipsAreSkippedButCropDoneAndGrainStillAskTheSource) {
    sm->CowSound();  // no clip: nothing asked
    sm->CropDone();  // unset clip: asked, and the audio layer ignores it
    sm->GrainCollectSound();
    EXPECT_TRUE(shots().empty());
    // The same call now sounds, which shows that the silence above came from the unset clip and
    // not from the source.
    sm->cropDone = {"crop_done"};
    sm->CropDone();
    EXPECT_EQ(shots(), std::vector<std::string>{"crop_done"});
}

TEST_F(Cues, WithoutTheGeneralSourceOnlyTheHarvesterSoundWorks) {
    // Drops only the manager's reference. The music source itself still exists, and the harvester
    // has its own, so its on and off calls keep working.
    sm->audioSource.reset();
    sm->ObjectiveCompletedSound();
    sm->WinSound();
    sm->CropDone();
    EXPECT_TRUE(shots().empty());
    sm->HarvesterSoundOn();
    EXPECT_TRUE(engineSound->isPlaying());
    sm->HarvesterSoundOff();
    EXPECT_FALSE(engineSound->isPlaying());
    sm->HarvesterSoundOff();  // not playing: nothing happens
}

TEST_F(Cues, ClearingTheMusicClipSilencesItButCuesGoOn) {
    music->setClip({});
    EXPECT_FALSE(music->isPlaying());
    sm->WinSound();
    EXPECT_EQ(shots(), std::vector<std::string>{"win"});
}

// The music and the cues share one source, so turning that source down to 0.25 must give a cue of
// volume 0.25 as well.
TEST_F(Cues, TheSourceVolumeScalesCues) {
    music->setVolume(0.25f);
    sm->ButtonClickSound();
    ASSERT_EQ(g.backend->nullAudio().oneShots().size(), 1u);
    EXPECT_FLOAT_EQ(g.backend->nullAudio().oneShots()[0].volume, 0.25f);
}

TEST_F(Cues, HarvesterSoundOnTwiceRestartsIt) {
    sm->HarvesterSoundOn();
    g.frames(30);  // half a second in
    sm->HarvesterSoundOn();
    EXPECT_TRUE(engineSound->isPlaying());
    // One entry per source: a second start must not leave two harvester voices running.
    EXPECT_EQ(g.backend->nullAudio().playingClips(),
              (std::vector<std::string>{"music", "harvester"}));
}

// Waits for the default instance first; an empty error log before the check has ended would prove
// nothing.
TEST(AnalyticsStartup, ASuccessfulCheckWritesNoLine) {
    Game g("analytics-ok");
    g.start();
    ASSERT_TRUE(g.runUntilReal([&] { return g.engine->analytics().hasDefaultInstance(); }));
    EXPECT_TRUE(g.log->errors().empty());
}

TEST(AnalyticsStartup, AFailedCheckWritesOneErrorLineWithTheStatusName) {
    Game g("analytics-fail");
    // Must come before start, which sets off the check that reads the status.
    g.engine->analytics().forceStatus(eng::DependencyStatus::UnavailablePermission);
    g.start();
    g.runUntilReal([&] { return !g.log->errors().empty(); });
    // Gives a repeated message time to appear, so the comparison below proves that there is
    // exactly one line.
    g.frames(30);
    EXPECT_EQ(g.log->errors(),
              std::vector<std::string>{
                  "Could not resolve all Analytics dependencies: UnavailablePermission"});
    EXPECT_FALSE(g.engine->analytics().hasDefaultInstance());
}

TEST(AnalyticsStartup, EventsBeforeTheCheckCompletesAreLogged) {
    Game g("analytics-early");
    g.start();
    // Sent straight after start, with no wait for the default instance as in the successful case.
    logAnalyticsEvent(*g.engine, "MOD_1_Lvl_1COMPLT");
    EXPECT_EQ(g.engine->analytics().eventsLogged(), std::vector<std::string>{"MOD_1_Lvl_1COMPLT"});
    // The event must be in the file while the game is still running, not only in the list in
    // memory. The first line has to hold both the name and a time.
    std::ifstream in(g.dir / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("\"event\":\"MOD_1_Lvl_1COMPLT\""), std::string::npos);
    EXPECT_NE(line.find("\"time\":"), std::string::npos);
}

}  // namespace
}  // namespace fd
