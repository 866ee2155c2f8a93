// Crop levels: things a player could lose or get stuck on.
#include "Driver.h"
#include "GameplayFixture.h"
#include "model/RecordStore.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "rewards/SwitchSkin.h"

namespace fd {
namespace {

using test::Gameplay;

TEST(SeedingArrows, ReversingOverAnArrowLeavesItForTheSeeder) {
    Gameplay g(1, 2, "seed-reverse");
    g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Seeder");
    g.gc().MachineStart();
    const std::string arrow = "/Farm/Wheat/Levels/Level 2 Seeding/Arrows/Arrow 0";
    g.enter("/Vehicles/Tractor/Rear Sensor", arrow);  // the sensor behind the machine first
    EXPECT_TRUE(g.shown(arrow));
    g.enter("/Vehicles/Tractor/Wheat Seeder", arrow);
    EXPECT_FALSE(g.shown(arrow));
    EXPECT_EQ(g.gc().progressText->text, "20%");
}

TEST(SeedingArrows, TheRearSensorStillClearsTheWateringGuides) {
    Gameplay g(1, 3, "water-guides");
    g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat WaterTank");
    g.gc().MachineStart();
    const std::string arrow = "/Farm/Wheat/Levels/Level 3 Watering/Arrows/Arrows 0";
    g.enter("/Vehicles/Tractor/Rear Sensor", arrow);
    EXPECT_FALSE(g.shown(arrow));
}

TEST(PauseWithObjective, ResumingGivesTheObjectiveAndItsOkButtonBack) {
    Gameplay g(1, 1, "pause-objective");
    g.enter("/Farm/Wheat/Field Trigger", "/Vehicles/Tractor");
    auto& ui = g.engine->ui();
    ASSERT_TRUE(ui.shown(g.at("/Panels/Field Panel/OK")));
    g.gc().GamePaused();
    g.gc().GameResumed();
    EXPECT_TRUE(ui.shown(g.at("/Panels/Field Panel")));
    EXPECT_TRUE(ui.shown(g.at("/Panels/Field Panel/OK")));
    g.gc().CloseFieldUI();
    g.seconds(2.1);
    EXPECT_TRUE(ui.shown(g.at("/HUD/Controls")));
    // Without a panel open, resuming puts the panels canvas away as before.
    g.gc().GamePaused();
    g.gc().GameResumed();
    EXPECT_FALSE(g.gc().canvasPanels->enabled());
}

TEST(PauseWithObjective, AfterAPauseResumedOnTheWayTheObjectiveStillShows) {
    Gameplay g(1, 1, "pause-before-field");
    g.gc().GamePaused();
    g.gc().GameResumed();
    g.enter("/Farm/Wheat/Field Trigger", "/Vehicles/Tractor");
    EXPECT_TRUE(g.engine->ui().shown(g.at("/Panels/Field Panel/OK")));
}

struct Driven {
    int mode, level;
    const char* vehicle;
};

class PauseFreezes : public ::testing::TestWithParam<Driven> {};

TEST_P(PauseFreezes, TheVehicleThePlayerDrives) {
    Gameplay g(GetParam().mode, GetParam().level, "pause-driven");
    auto* driven = g.at(GetParam().vehicle).getComponent<eng::RigidBody>();
    auto* tractor = g.at("/Vehicles/Tractor").getComponent<eng::RigidBody>();
    bool tractorWasHeld = tractor->isKinematic();
    g.gc().GamePaused();
    EXPECT_TRUE(driven->isKinematic());
    g.gc().GameResumed();
    EXPECT_FALSE(driven->isKinematic());
    // The pause lets go of a parked vehicle as it found it.
    EXPECT_EQ(tractor->isKinematic(), tractorWasHeld);
}

// A parked vehicle knocked by the driven one just before the pause stays where it is behind
// the panel (the harvester nudging the parked tractor at the field's edge).
TEST(PauseFreezes, AParkedVehicleKnockedJustBeforeThePauseDoesNotSlideUnderIt) {
    Gameplay g(1, 4, "pause-parked");
    g.frames(2);
    eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
    auto* rb = tractor.getComponent<eng::RigidBody>();
    ASSERT_TRUE(tractor.activeInHierarchy());
    g.gc().GamePaused();
    rb->setVelocity({3.0f, 0.0f, 2.0f});
    glm::vec3 before = tractor.transform().position();
    g.seconds(1.0);
    EXPECT_LT(glm::length(tractor.transform().position() - before), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Levels, PauseFreezes,
                         ::testing::Values(Driven{1, 4, "/Vehicles/Harvester"},
                                           Driven{7, 5, "/Vehicles/Trolley Tractor"},
                                           Driven{9, 5, "/Vehicles/Trolley Tractor"},
                                           Driven{3, 2, "/Vehicles/Tractor"}));

TEST(SaveAtCompletion, TheProgressIsOnDiskBeforeThePanelIsLeft) {
    Gameplay g(1, 5, "save-complete");
    SaveGameData::instance->gameData.mode1_Level = 5;
    int coins = SaveGameData::instance->gameData.coins;
    g.gc().LevelCompleted();
    std::string why;
    auto stored = loadRecordFile(g.dir / "GameData", &why);
    ASSERT_TRUE(stored) << why;
    EXPECT_EQ(stored->mode1_Level, 6);
    EXPECT_EQ(stored->coins, coins + 2500);
    EXPECT_EQ(stored->modeUnlocked, 2);
}

// The cone over the hood points where the guidance marker hangs (the plough, at the start),
// flat on the ground, green while that lies ahead and red once it lies behind.
TEST(PathArrow, PointsAlongTheGroundGreenAheadAndRedBehind) {
    Gameplay g(1, 1, "path-arrow");
    auto& tractor = g.at("/Vehicles/Tractor").transform();
    auto& arrow = g.at("/Vehicles/Tractor/Path Arrow");
    auto colour = [&] { return arrow.getComponent<eng::Renderer>()->color; };
    bool wasAhead = false;
    auto check = [&](const char* when) {
        glm::vec3 goal = g.at("/Farm/Wheat/Tools/Wheat Plough").transform().position();
        glm::vec3 to = goal - arrow.transform().position();
        glm::vec3 want = glm::normalize(glm::vec3(to.x, 0, to.z));
        glm::vec3 f = arrow.transform().forward();
        EXPECT_NEAR(f.y, 0.0f, 1e-3f) << when;
        EXPECT_GT(glm::dot(f, want), 0.999f) << when;
        glm::vec3 heading = tractor.forward();
        bool ahead = heading.x * want.x + heading.z * want.z >= 0;
        EXPECT_EQ(colour(), ahead ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1)) << when;
        return ahead;
    };
    g.frames(1);
    wasAhead = check("at the start");
    tractor.setRotation(tractor.rotation() * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    g.frames(1);
    EXPECT_NE(check("turned round"), wasAhead);
}

// A crop level starts with a line saying what to do first: a machine to hitch for the
// tractor, the level's own objective for the harvester; a chore has its own instruction.
TEST(Guidance, TheStartLineSaysWhatToDoFirst) {
    struct Case {
        int mode, level;
        const char* line;  // empty: no line
    };
    for (Case c : {Case{1, 1, "Drive to the machine to hitch it"},
                   Case{3, 3, "Drive to the machine to hitch it"},
                   Case{1, 4, "Harvest The Crops To Complete The Harvesting"},
                   Case{5, 4, "Harvest The Crops To Complete The Harvesting"}, Case{7, 5, ""},
                   Case{2, 1, ""}, Case{4, 1, ""}}) {
        Gameplay g(c.mode, c.level, "hint");
        g.frames(1);
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.level);
        bool wanted = *c.line != 0;
        EXPECT_EQ(g.shown("/HUD/Attach Hint"), wanted);
        if (wanted) {
            EXPECT_EQ(g.at("/HUD/Attach Hint").getComponent<eng::Text>()->text, c.line);
        }
    }
}

TEST(Guidance, TheFieldArrowGoesOnceAMachineIsInTheField) {
    Gameplay g(1, 2, "field-arrow");
    g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Seeder");
    ASSERT_TRUE(g.shown("/Farm/Wheat/Field Arrow"));
    g.enter("/Farm/Wheat/Field Trigger", "/Vehicles/Tractor/Wheat Seeder");
    EXPECT_FALSE(g.shown("/Farm/Wheat/Field Arrow"));
}

// Driven into the field with the tanker in tow, the big arrow at the field's entry goes as
// the tractor drives over it: left standing until the tanker is in, it stood between the tractor
// and the tanker, then in front of the tanker, filling the view.
TEST(Guidance, TheFieldArrowIsGoneBeforeTheTractorPassesIt) {
    Gameplay g(1, 3, "field-arrow-drive");
    test::Driver d(g);
    eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
    eng::SceneObject& entry = g.at("/Farm/Wheat/Levels/Level 3 Watering/Field Entry");
    g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat WaterTank");
    eng::SceneObject& arrow = g.at("/Farm/Wheat/Field Arrow");
    ASSERT_TRUE(g.shown("/Farm/Wheat/Field Arrow"));
    tractor.transform().setRotation(entry.transform().rotation());
    tractor.transform().setPosition(entry.transform().position() -
                                    entry.transform().forward() * 16.0f);
    d.seconds(0.5);
    float worst = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        d.play({1});
        if (!g.shown("/Farm/Wheat/Field Arrow")) continue;
        glm::vec3 to = arrow.transform().position() - tractor.transform().position();
        worst = std::min(worst, glm::dot(to, tractor.transform().forward()));
    }
    EXPECT_FALSE(g.shown("/Farm/Wheat/Field Arrow"));
    // Under the tractor for a moment is fine, it hides the arrow; behind its back end (2.1 m
    // behind its middle) the arrow stands in the way of the view.
    EXPECT_GT(worst, -2.1f) << "the arrow was still up " << -worst << " m behind the tractor";
}

TEST(AwardPanels, LeavingHidesThemSoTheLoadingScreenIsClear) {
    Gameplay g(1, 1, "award-exit");
    g.at("/Panels/Badge Unlocked Panel").setActive(true);
    g.at("/Panels/Skin Unlocked Panel").setActive(true);
    g.gc().LoadScene(LevelManager::mainmenu);
    EXPECT_FALSE(g.shown("/Panels/Badge Unlocked Panel"));
    EXPECT_FALSE(g.shown("/Panels/Skin Unlocked Panel"));
    EXPECT_TRUE(g.shown("/Panels/Loading Panel"));
}

TEST(ColourChoice, OnlyWhereTheModeAllowsIt) {
    for (auto [mode, open] : {std::pair{1, false}, {2, false}, {4, false}, {3, true}, {5, true}}) {
        Gameplay g(mode, 1, "colour-choice");
        g.frames(1);
        EXPECT_EQ(g.shown("/HUD/Color Switch"), open) << mode;
        g.gc().switchSkin->ColorSwitchPanel();
        EXPECT_EQ(g.shown("/HUD/Color Switch Panel"), open) << mode;
    }
}

bool overlap(const eng::ScreenRect& a, const eng::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(HudLayout, NothingThePlayerNeedsSitsUnderTheBannerOrUnderTheColourPanel) {
    Gameplay g(5, 4, "hud-layout");
    g.frames(1);
    g.enter("/Farm/Corn/Field Trigger", "/Vehicles/Harvester");  // shows the progress circle
    auto& ui = g.engine->ui();
    auto rect = [&](const char* path) {
        auto r = ui.screenRect(g.at(path));
        EXPECT_TRUE(r) << path;
        return r.value_or(eng::ScreenRect{});
    };
    auto pause = rect("/HUD/Pause Button");
    float scale = pause.w / 90.0f;  // the pause button is 90 units wide
    ASSERT_GT(scale, 0.0f);
    auto badge = rect("/HUD/HUD Badge");
    float mid = static_cast<float>(ui.screenWidth()) / 2;
    // A standard banner: 320 by 50 units at the top centre.
    eng::ScreenRect banner{mid - 160 * scale, 0, 320 * scale, 50 * scale};
    for (auto* path : {"/HUD/Progress Circle", "/HUD/Pause Button", "/HUD/HUD Badge",
                       "/HUD/Color Switch Panel", "/HUD/Engine Switch"})
        EXPECT_FALSE(overlap(rect(path), banner)) << path;
    EXPECT_FALSE(overlap(rect("/HUD/Color Switch Panel"), pause));
    EXPECT_FALSE(overlap(rect("/HUD/Color Switch Panel"), badge));
}

}  // namespace
}  // namespace fd
