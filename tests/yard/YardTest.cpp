/*
 * Plays the yard between the menu and the farm through its real scene: the opening bar, the
 * instruction, the walk to a counter, the offer, the charge and the load of the gameplay scene.
 * The tests drive it as a player would, by taps, keys and the farmer's position, and judge it by
 * the widgets shown, the coins in the record and the scene reached. The record and LevelManager
 * carry the state across scenes, so a record is edited before the scene that reads it opens. The
 * offer texts and prices are also checked on their own, without a scene.
 */
#include <limits>

#include <cmath>

#include "../frontend/FrontEndFixture.h"
#include "gameplay/ScreenSpace.h"
#include "platform/render/Camera.h"
#include "platform/sdk/Ads.h"
#include "yard/BeforeFarming.h"

namespace fd {
namespace {

// One panel serves twice: it shows the instruction first and, once a counter is reached, the
// offer. The tests therefore have to press OK on the instruction before they can take the panel's
// return as the offer.
const std::string kInstruction = "/UI/Instruction Panel";
const std::string kOk = "/UI/Instruction Panel/Window/OK";

struct Yard : test::FrontEnd {
    // The opening bar fills in a second, then the instruction shows.
    void waitInstruction() {
        // An ASSERT in a helper leaves only the helper. The calling test records the failure but
        // goes on with its next step.
        ASSERT_TRUE(runUntil([&] { return shown(kInstruction); }, 2));
    }
    // The farmer steps into a shop's counter, as if he had walked there.
    void reach(const std::string& counter) {
        // A world position is written to a local one, which is right because the farmer stands at
        // the root of the scene. The frames after it let the counter's trigger notice him.
        at("/Farmer").transform().localPosition = at(counter).transform().position();
        frames(2);
    }
};

// Calls the two functions directly, with no yard open, so a wrong table entry shows up here apart
// from any fault in the flow.
TEST(YardOffers, TextAndPriceFollowTheModeAndLevel) {
    struct Case {
        int mode, level;
        std::string offer;
        int price;
    } cases[] = {
        {1, 1, "Rent Out The Tractor For 700 Coins", 700},
        {9, 4, "Rent Out The Harvester For 5000 Coins", 5000},
        {3, 2, "Buy The Rice Seeds For 200 Coins", 200},
        {10, 1, "Rent Out The Tractor For 2500 Coins", 2500},
        {2, 4, "Rent Out The Tractor For 500 Coins", 500},
        {7, 5, "Rent Out The Trolley For 2000 Coins", 2000},
        {5, 2, "Buy The Corn Seeds For 300 Coins", 300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(yardOfferText(c.mode, c.level), c.offer);
        EXPECT_EQ(yardPrice(c.mode, c.level), c.price);
    }
}

// Through the real yard: the instruction, the walk's end, the offer, OK, the charge.
TEST(YardOffers, AcceptingTheOfferChargesThePriceAndLoadsTheFarm) {
    // With seeds set, accepting the offer only opens the pesticide panel, and the price is taken
    // by its Buy button. Otherwise the OK on the offer charges at once.
    struct Case {
        int mode, level;
        const char* counter;
        int price;
        bool seeds;
        std::string instruction, offer;
    } cases[] = {{1, 1, "/Counters/Vehicle Counter", 700, false,
                  "Go To Vehicle Shop To Rent Out The Tractor", "Rent Out The Tractor For 700 Coins"},
                 {9, 4, "/Counters/Harvester Counter", 5000, false,
                  "Go To Vehicle Shop To Rent Out Harvester", "Rent Out The Harvester For 5000 Coins"},
                 {3, 2, "/Counters/Pesticide Counter", 200, true, "Go To Pesticides Shop To Buy Seeds",
                  "Buy The Rice Seeds For 200 Coins"},
                 {10, 1, "/Counters/Vehicle Counter", 2500, false,
                  "Go To Vehicle Shop To Rent Out The Tractor", "Rent Out The Tractor For 2500 Coins"},
                 {7, 5, "/Counters/Vehicle Counter", 2000, false,
                  "Go To Vehicle Shop To Rent Out Trolley Tractor",
                  "Rent Out The Trolley For 2000 Coins"},
                 // The offer does not depend on the counter reached.
                 {1, 1, "/Counters/Pesticide Counter", 700, false,
                  "Go To Vehicle Shop To Rent Out The Tractor", "Rent Out The Tractor For 700 Coins"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offer);
        // A fresh yard for each case, so every case starts from 1000 coins and no charge carries
        // over into the next.
        Yard t;
        t.openYard(c.mode, c.level);
        t.waitInstruction();
        EXPECT_EQ(t.text("/UI/Instruction Panel/Window/Text"), c.instruction);
        t.tap(kOk);
        EXPECT_TRUE(t.shown("/UI/Joystick"));
        t.reach(c.counter);
        EXPECT_TRUE(t.shown(kInstruction));
        EXPECT_FALSE(t.shown("/UI/Joystick"));
        EXPECT_EQ(t.text("/UI/Instruction Panel/Window/Text"), c.offer);
        t.tap(kOk);
        if (c.seeds) {
            EXPECT_EQ(t.record().coins, 1000);  // the pesticide panel charges
            ASSERT_TRUE(t.shown("/UI/Pesticide Panel"));
            t.tap("/UI/Pesticide Panel/Window/Buy");
        }
        // Checked before the farm loads, so the charge belongs to the purchase and not to the
        // change of scene. The price may exceed the balance: mode 9 level 4 ends at 1000 - 5000 =
        // -4000.
        EXPECT_EQ(t.record().coins, 1000 - c.price);
        EXPECT_TRUE(t.runUntilScene(LevelManager::gameplay, 3));
        EXPECT_EQ(LevelManager::instance->scene, LevelManager::Scene::Gameplay);
        // The yard wrote the charge to the file when it unloaded.
        auto stored = SaveGameData::BinaryLoadData();
        // Read back from disk, apart from the record in memory, which would look right even if
        // nothing had been saved.
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->coins, 1000 - c.price);
    }
}

// The keyboard alone gets through the yard: Enter takes the instruction, the offer and the
// seed shop's BUY AND GO.
TEST(YardOffers, EnterTakesTheInstructionTheOfferAndTheSeedShop) {
    Yard t;
    t.openYard(3, 2);
    t.waitInstruction();
    auto enter = [&] {
        // Set again for each press and followed by one frame, so that one Enter answers one panel.
        // The same key must not run through the offer and the shop together.
        t.backend->pendingInput().confirm = true;
        t.frames(1);
    };
    enter();
    EXPECT_FALSE(t.shown(kInstruction));
    t.reach("/Counters/Pesticide Counter");
    ASSERT_TRUE(t.shown(kInstruction));
    enter();
    ASSERT_TRUE(t.shown("/UI/Pesticide Panel"));
    enter();
    // 1000 - 200: the seeds are paid for once, although Enter was pressed on both the offer and
    // the shop.
    EXPECT_EQ(t.record().coins, 800);
    EXPECT_TRUE(t.runUntilScene(LevelManager::gameplay, 3));
}

// 300 coins against a rent of 700 leave -400 in the record, while the yard and the main menu both
// show 400.
TEST(YardOffers, NoBalanceCheckAndTheDebtShowsWithoutItsSign) {
    Yard t;
    t.record().coins = 300;
    t.openYard(1, 1);
    t.waitInstruction();
    t.tap(kOk);
    t.reach("/Counters/Vehicle Counter");
    t.tap(kOk);
    EXPECT_EQ(t.record().coins, -400);
    // Opened again so that the label is filled from the record that now holds the debt.
    t.openYard(1, 1);
    EXPECT_EQ(t.text("/UI/Coins/Amount"), "400");
    t.open(LevelManager::mainmenu);
    EXPECT_EQ(t.text("/Main Canvas/Coins/Amount"), "400");
}

// An edited save near the lowest balance: the rent stops the debt at the lowest int.
TEST(YardOffers, TheChargeStopsAtTheLowestBalance) {
    // 100 above the lowest int, a rent of 700 would pass it by 600. A plain int subtraction would
    // overflow there, which is undefined in C++, so the charge has to stop at the limit.
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    Yard t;
    t.record().coins = kMin + 100;
    t.openYard(1, 1);
    t.waitInstruction();
    t.tap(kOk);
    t.reach("/Counters/Vehicle Counter");
    t.tap(kOk);
    EXPECT_EQ(t.record().coins, kMin);
    t.openYard(1, 1);
    // The lowest balance without its sign is one more than the largest int32_t, so the label
    // cannot get it by negating in 32 bits.
    EXPECT_EQ(t.text("/UI/Coins/Amount"), "2147483648");
}

// Watering needs nothing from a shop: after the opening bar the yard asks for the farm by itself,
// shows no instruction and takes no coins.
TEST(YardFlow, WateringGoesStraightToTheFarmWithoutAShop) {
    Yard t;
    t.openYard(5, 3);
    // Accepts a load that is still pending as well as one already done, since the scene may change
    // right after the request. The limit of 1.1 s leaves little beyond the bar's one second.
    EXPECT_TRUE(t.runUntil(
        [&] { return t.engine->scenes().loadPending() || t.sceneName() == LevelManager::gameplay; },
        1.1));
    EXPECT_FALSE(t.shown(kInstruction));
    EXPECT_EQ(LevelManager::instance->scene, LevelManager::Scene::Gameplay);
    EXPECT_TRUE(t.runUntilScene(LevelManager::gameplay, 1));
    EXPECT_EQ(t.record().coins, 1000);
}

TEST(YardFlow, OkBeforeAnyShopShowsTheMarkerAndTheJoystickOnly) {
    struct Case {
        // Markers 0, 1 and 2 stand at the vehicle, harvester and pesticide shops. Trolley work
        // such as mode 9 level 5 also uses marker 0.
        int mode, level, marker;
        std::string under;  // the vehicle the farm hands over, which the marker stands in front of
    } cases[] = {{1, 1, 0, "/Showroom/Tractor Table/Tractor"},
                 {4, 1, 0, "/Showroom/Tractor Table/Tractor"},
                 {3, 2, 2, ""},
                 {7, 4, 1, "/Showroom/Harvester Table/Harvester"},
                 {9, 5, 0, "/Showroom/Trolley Table/Trolley Tractor"}};
    for (const auto& c : cases) {
        Yard t;
        t.openYard(c.mode, c.level);
        t.waitInstruction();
        EXPECT_FALSE(t.shown("/UI/Joystick"));
        t.tap(kOk);
        // Looks at all three markers, so a second one left on fails as surely as a missing one.
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(t.at("/Markers/Waypoint " + std::to_string(m)).activeInHierarchy(),
                      m == c.marker);
        // The seed case names no vehicle, so only its marker's visibility is checked and not its
        // place.
        if (!c.under.empty()) {
            // In front of that vehicle, over the counter a player walks into.
            glm::vec3 marker =
                t.at("/Markers/Waypoint " + std::to_string(c.marker)).transform().position();
            // The two axes have different sources: x must match the vehicle on show, z the counter
            // in front of it. Moving either in the scene data means moving the marker too.
            EXPECT_NEAR(marker.x, t.at(c.under).transform().position().x, 0.01f) << c.under;
            auto* counter = t.engine->activeScene()->find(
                c.marker == 0 ? "/Counters/Vehicle Counter" : "/Counters/Harvester Counter");
            ASSERT_TRUE(counter);
            EXPECT_NEAR(marker.z, counter->transform().position().z, 0.01f) << c.under;
        }
        EXPECT_TRUE(t.shown("/UI/Joystick"));
        EXPECT_TRUE(t.shown("/UI/Move Around"));
        EXPECT_FALSE(t.shown(kInstruction));
        // Taking the instruction is free; coins go only when an offer is accepted.
        EXPECT_EQ(t.record().coins, 1000);
    }
}

// Walking to the shop by the keys, steering at the arrow as a new player does, the arrow is
// never behind a HUD widget: not the coins, the mode strip, the badge, pause or the stick.
TEST(YardFlow, TheArrowIsNeverUnderTheHudOnTheWayToTheShop) {
    struct Case {
        int mode, level, marker;
    };
    // One way to each of the three markers, walked at three screen shapes, because the HUD and the
    // view take up different parts of each.
    for (Case c : {Case{1, 1, 0}, Case{7, 4, 1}, Case{3, 2, 2}}) {
        for (glm::ivec2 size :
             {glm::ivec2{1280, 720}, glm::ivec2{800, 600}, glm::ivec2{2400, 1080}}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level << " at "
                                            << size.x << "x" << size.y);
            Yard t;
            // Done before the yard opens, so that its layout is made for this size from the start.
            t.backend->resize(size.x, size.y);
            t.openYard(c.mode, c.level);
            t.waitInstruction();
            t.tap(kOk);
            eng::SceneObject& marker = t.at("/Markers/Waypoint " + std::to_string(c.marker));
            eng::SceneObject& farmer = t.at("/Farmer");
            eng::SceneObject& camObject = t.at("/Camera");
            // Turns a world point into screen pixels with y downwards, as the widgets' rectangles
            // have it. The point is first brought into the camera's space, where z is the distance
            // ahead; one nearer than 0.1 or behind gives no result, as dividing by such a z would
            // blow up or mirror it. The field of view is the vertical one, so x is also divided by
            // the aspect ratio. At 1280x720 a point straight ahead lands on 640, 360.
            auto project = [&](const glm::vec3& world) -> std::optional<glm::vec2> {
                auto* cam = camObject.getComponent<eng::Camera>();
                const eng::Transform& ct = camObject.transform();
                glm::vec3 local = glm::inverse(ct.rotation()) * (world - ct.position());
                if (local.z <= 0.1f) return std::nullopt;
                float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
                float tanHalf = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
                return glm::vec2{(local.x / (local.z * tanHalf * (w / h)) + 1) * 0.5f * w,
                                 (1 - local.y / (local.z * tanHalf)) * 0.5f * h};
            };
            int looked = 0;
            // At most 25 seconds of 60 frames each. The walk ends earlier when the offer opens,
            // which is the sign that the counter was reached.
            for (int i = 0; i < 60 * 25 && !t.shown(kInstruction); ++i) {
                glm::vec3 to = marker.transform().position() - farmer.transform().position();
                glm::vec3 f = farmer.transform().forward();
                // The signed angle from his facing to the marker, negative when it lies to the
                // right. Facing +z with the marker at +x gives atan2(-1, 0), or -90 degrees.
                float bearing = glm::degrees(std::atan2(f.x * to.z - f.z * to.x, glm::dot(f, to)));
                t.backend->pendingInput().throttle = 1;
                // The sign is turned because positive steer means right. Ten degrees or more off
                // gives full steer and 5 degrees gives half, so he straightens out instead of
                // swinging about the line.
                t.backend->pendingInput().steer = std::clamp(-bearing / 10.0f, -1.0f, 1.0f);
                t.frames(1);
                auto box = pictureBox(marker, project);
                // No box means that there is no picture on screen to compare in this frame.
                if (!box) continue;
                ++looked;
                for (const char* hud :
                     {"/UI/Coins", "/UI/Rank Badge", "/UI/Market", "/UI/Pause Button",
                      "/UI/Joystick", "/UI/Move Around/Hint"}) {
                    eng::SceneObject& wdg = t.at(hud);
                    // A widget that is hidden covers nothing, so its rectangle does not count.
                    if (!t.engine->ui().shown(wdg)) continue;
                    auto r = t.engine->ui().screenRect(wdg);
                    ASSERT_TRUE(r);
                    // From a corner with width and height to two opposite corners, the form in
                    // which the arrow's box is compared.
                    ScreenBox b{{r->x, r->y}, {r->x + r->w, r->y + r->h}};
                    ASSERT_FALSE(box->overlaps(b))
                        << "the arrow is behind " << hud << " after " << i / 60.0f << " s";
                }
            }
            EXPECT_TRUE(t.shown(kInstruction)) << "the shop was not reached";
            // Guards the overlap check: without more than 60 frames of the arrow in view, a walk
            // that never showed it would pass.
            EXPECT_GT(looked, 60) << "the arrow was hardly in view";
        }
    }
}

// The price here is the whole 1000 coins, so one charge leaves 0 and a second would show as -1000.
TEST(YardFlow, AShopTriggerFiresOnce) {
    Yard t;
    t.openYard(1, 4);
    t.waitInstruction();
    t.tap(kOk);
    t.reach("/Counters/Harvester Counter");
    EXPECT_TRUE(t.shown(kInstruction));
    // The counter goes inactive as soon as it has fired, which is what keeps a second visit from
    // firing it again.
    EXPECT_FALSE(t.at("/Counters/Harvester Counter").activeInHierarchy());
    // Out and back in while the offer is open: the hidden counter does nothing more.
    t.at("/Farmer").transform().localPosition = {0, 0, 0};
    t.frames(2);
    t.reach("/Counters/Harvester Counter");
    t.tap(kOk);  // accepted: charged once
    EXPECT_EQ(t.record().coins, 0);
    EXPECT_FALSE(t.shown(kInstruction));
    EXPECT_TRUE(t.runUntilScene(LevelManager::gameplay, 3));
    // Looked at again after the load, to catch a charge made late in the loading sequence.
    EXPECT_EQ(t.record().coins, 0);
}

// Pauses half a second into the loading wait and stays there far longer than the wait lasts. The
// farm must neither load nor be asked for until Resume, and the wait must then go on from where it
// stopped.
TEST(YardFlow, PauseHoldsTheLoadingSequence) {
    Yard t;
    t.openYard(1, 1);
    t.waitInstruction();
    t.tap(kOk);
    t.reach("/Counters/Vehicle Counter");
    t.tap(kOk);
    t.seconds(0.5);
    t.engine->runFrame();
    // The loading panel covers the pause button; Esc (or back) pauses.
    t.backend->pendingInput().back = true;
    t.engine->runFrame();
    EXPECT_TRUE(t.shown("/UI/Pause Panel"));
    EXPECT_EQ(t.engine->time().timeScale(), 0.0f);
    // The engine keeps running frames here, but at time scale 0 they must not move the loading
    // sequence on.
    t.seconds(5);
    EXPECT_EQ(t.sceneName(), LevelManager::PreFarming);
    EXPECT_FALSE(t.engine->scenes().loadPending());
    t.seconds(1);  // the pause window slides in on real time
    t.tap("/UI/Pause Panel/Window/Resume");
    EXPECT_EQ(t.engine->time().timeScale(), 1.0f);
    // The two limits bracket the time left: more than 1.3 s and at most 2.3 s after Resume. A wait
    // that had run on during the pause would end too early and fail the first line.
    EXPECT_FALSE(t.runUntilScene(LevelManager::gameplay, 1.3));
    EXPECT_TRUE(t.runUntilScene(LevelManager::gameplay, 1.0));
}

TEST(YardFlow, PauseStopsTheOpeningBarAndMainMenuLeaves) {
    Yard t;
    t.openYard(1, 1);
    // Halfway through the one-second bar, so the instruction is still to come when the pause
    // begins.
    t.seconds(0.5);
    t.tap("/UI/Pause Button");
    t.seconds(3);
    EXPECT_FALSE(t.shown(kInstruction));
    t.seconds(1);
    t.tap("/UI/Pause Panel/Window/Main Menu");
    EXPECT_TRUE(t.runUntilScene(LevelManager::mainmenu, 1));
    EXPECT_EQ(LevelManager::instance->scene, LevelManager::Scene::MainMenu);
    // The pause set the scale to 0; had it stayed there on leaving, the menu would stand still.
    EXPECT_EQ(t.engine->time().timeScale(), 1.0f);
}

// Glow and Dim are opposites in each entry, so both are checked: exactly one of them may show, and
// only mode 4 glows.
TEST(YardFlow, OnlyTheModeBeingPlayedLightsUpInTheStrip) {
    Yard t;
    t.openYard(4, 1);
    for (int m = 1; m <= 10; ++m) {
        std::string e = "/UI/Market/Mode " + std::to_string(m);
        EXPECT_EQ(t.shown(e + "/Glow"), m == 4);
        EXPECT_EQ(t.shown(e + "/Dim"), m != 4);
    }
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

// An edited counter of 0 (or below): the menu offers level 1 and the yard its instruction and
// offer, the level plays, and the record keeps the 0 until the level completes.
TEST(YardFlow, ACropCounterOfZeroPlaysLevelOne) {
    for (int counter : {0, -2}) {
        SCOPED_TRACE(counter);
        Yard t;
        // Set before the menu opens, since the menu works out the level it offers from this
        // counter.
        t.record().mode1_Level = counter;
        t.open(LevelManager::mainmenu);
        t.seconds(0.5);
        t.tap("/Main Canvas/Start");
        t.tap("/Levels Canvas/Mode Selection/Play");
        t.tap("/Levels Canvas/Mode Selection/Play");
        ASSERT_TRUE(t.runUntilScene(LevelManager::PreFarming, 5));
        t.waitInstruction();
        // The menu's interstitial may still cover the yard: Esc closes it, as a player would.
        if (t.engine->service<eng::AdsSdk>()->fullScreenAdShowing()) {
            t.backend->pendingInput().back = true;
            t.frames(1);
        }
        EXPECT_EQ(t.text("/UI/Instruction Panel/Window/Text"),
                  "Go To Vehicle Shop To Rent Out The Tractor");
        t.tap(kOk);
        t.reach("/Counters/Vehicle Counter");
        EXPECT_EQ(t.text("/UI/Instruction Panel/Window/Text"), "Rent Out The Tractor For 700 Coins");
        t.tap(kOk);
        ASSERT_TRUE(t.runUntilScene(LevelManager::gameplay, 5));
        t.frames(1);
        // The level being played is 1 while the counter stays at 0 or -2: the lift to level 1
        // applies to play only and is not written back.
        EXPECT_EQ(static_cast<int>(LevelManager::instance->level), 1);
        // The yard has unloaded by now and saved the record with the rent taken, so this shows
        // that the save did not correct the counter on the way.
        auto stored = SaveGameData::BinaryLoadData();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->mode1_Level, counter) << "kept on disk";
    }
}

}  // namespace
}  // namespace fd
