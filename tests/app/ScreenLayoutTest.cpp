// Every screen a player meets, laid out at the screen sizes of phones, tablets and desktops:
// nothing they need may overlap, leave the screen or sit under the ad banner.
#include <gtest/gtest.h>

#include <functional>

#include "../frontend/FrontEndFixture.h"
#include "../gameplay/GameplayFixture.h"
#include "LayoutAudit.h"
#include "platform/sdk/ads/AdsCard.h"
#include "platform/sdl/FontAtlas.h"

namespace fd {
namespace {

struct Size {
    int w, h;
};
// Desktop, 16:9 in two sizes, a 20:9 phone and a 4:3 tablet.
constexpr Size kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {2400, 1080}, {2048, 1536}};

const eng::FontAtlas& font() {
    static eng::FontAtlas atlas;
    if (!atlas.loaded()) {
        std::string why;
        EXPECT_TRUE(atlas.load(std::string(FD_ASSETS_DIR) + "/fonts/DejaVuSans-Bold.ttf", &why))
            << why;
    }
    return atlas;
}

// The banner as the ads SDK puts it up (its strip is its first child), so its place follows
// the same layout.
eng::SceneObject& banner(eng::Engine& engine) {
    if (auto* b = engine.persistentScene().find("/AdsBanner")) return *b;
    eng::buildAdsBanner(engine, eng::AdSize::banner(), eng::AdPosition::Top);
    return *engine.persistentScene().find("/AdsBanner");
}

// Lays the current screen out at every size and reports each fault with its screen.
void expectClear(test::Game& g, const std::string& screen) {
    eng::SceneObject& root = banner(*g.engine);
    for (Size s : kSizes) {
        g.backend->resize(s.w, s.h);
        g.engine->runFrame();  // what places itself by the screen (the distance tag) moves
        auto strip = g.engine->ui().screenRect(root.transform().children().front()->object());
        test::LayoutAudit audit{font(), strip, &root};
        for (const std::string& f : audit.faults(*g.engine))
            ADD_FAILURE() << screen << " at " << s.w << "x" << s.h << ": " << f;
    }
    g.backend->resize(1280, 720);
    g.engine->runFrame();
}

TEST(ScreenLayout, MenuScreens) {
    test::FrontEnd t("layout-menu");
    t.record().coins = 99999;
    t.record().mode1_Level = 3;
    t.open(LevelManager::mainmenu);
    t.seconds(2);  // the buttons slide in
    expectClear(t, "main screen");
    t.tap("/Main Canvas/Start");
    t.seconds(1);
    expectClear(t, "mode list");
    t.tap("/Levels Canvas/Mode Selection/Play");
    t.seconds(1);
    expectClear(t, "objective panel");
}

TEST(ScreenLayout, Yard) {
    for (int mode : {1, 2}) {
        test::FrontEnd t("layout-yard");
        t.record().coins = 99999;
        t.openYard(mode, 1);
        std::string name = "yard of mode " + std::to_string(mode);
        t.seconds(2);
        ASSERT_TRUE(t.shown("/UI/Instruction Panel"));
        expectClear(t, name + " with its instruction");
        t.tap("/UI/Instruction Panel/Window/OK");
        t.seconds(1);
        expectClear(t, name + " walking");
    }
}

// A press and release at the middle of a shown widget, as a player taps it.
void tap(test::Gameplay& g, const std::string& path) {
    auto r = g.engine->ui().screenRect(g.at(path));
    ASSERT_TRUE(r) << path;
    float x = r->x + r->w / 2, y = r->y + r->h / 2;
    g.backend->queue({eng::PointerEvent::Type::Down, 1, x, y});
    g.backend->queue({eng::PointerEvent::Type::Up, 1, x, y});
    g.engine->runFrame();
}

// Closes the ad card the game put up, as a player does once its close button shows.
void closeAd(test::Gameplay& g) {
    auto close = [&]() -> eng::SceneObject* {
        auto* b = g.engine->persistentScene().findByName("AdsCloseButton");
        return b && g.engine->ui().shown(*b) ? b : nullptr;
    };
    ASSERT_TRUE(g.runUntil([&] { return close() != nullptr; }, 10)) << "no ad card to close";
    auto r = g.engine->ui().screenRect(*close());
    ASSERT_TRUE(r);
    g.backend->queue({eng::PointerEvent::Type::Down, 1, r->x + r->w / 2, r->y + r->h / 2});
    g.backend->queue({eng::PointerEvent::Type::Up, 1, r->x + r->w / 2, r->y + r->h / 2});
    g.seconds(0.5);
    EXPECT_FALSE(close());
}

TEST(ScreenLayout, CropLevelFromStartToPause) {
    test::Gameplay g(1, 1, "layout-crop");
    g.seconds(1);
    expectClear(g, "crop level start");
    g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Plough");
    g.seconds(0.5);
    expectClear(g, "plough hitched");
    g.enter("/Farm/Wheat/Field Trigger", "/Vehicles/Tractor/Wheat Plough");
    g.seconds(1);
    expectClear(g, "field objective");
    tap(g, "/Panels/Field Panel/OK");
    closeAd(g);  // the objective closes with an interstitial
    g.seconds(1.5);
    tap(g, "/HUD/Engine Switch");
    g.seconds(1.5);
    ASSERT_TRUE(g.shown("/HUD/Field Map"));  // the map of the field is laid out with the rest
    ASSERT_TRUE(g.shown("/HUD/Guidance Area/Distance"));
    expectClear(g, "ploughing");
    tap(g, "/HUD/Pause Button");
    g.seconds(0.5);
    ASSERT_TRUE(g.shown("/Panels/Pause Panel"));
    expectClear(g, "pause");
}

TEST(ScreenLayout, Chores) {
    struct Chore {
        int mode;
        std::string place, vehicle;
    };
    for (const Chore& c : {Chore{2, "/Farm/Milking/Cow Shed Trigger", "/Vehicles/Tractor"},
                           Chore{4, "/Farm/Woods/Log Pile Trigger", "/Vehicles/Trolley Tractor"},
                           Chore{6, "/Farm/Fueling/Fuel Station Trigger", "/Vehicles/Tractor"},
                           Chore{8, "/Farm/Washing/Wash Place Trigger", "/Vehicles/Tractor"},
                           Chore{10, "/Farm/Egg/Hen House Trigger", "/Vehicles/Tractor"}}) {
        test::Gameplay g(c.mode, 1, "layout-chore");
        std::string name = "chore of mode " + std::to_string(c.mode);
        g.seconds(1);
        expectClear(g, name + " start");
        g.enter(c.place, c.vehicle);
        g.seconds(3);
        expectClear(g, name + " at its place");
    }
}

// The percentage on the ring stays inside the ring's hole from 5% to 100%, at rest and at
// the top of its jump at each step, at every size. The HUD goes as 100% is reached, so that
// one is laid out where 95% was drawn.
TEST(ScreenLayout, ProgressTextStaysInsideTheRing) {
    const std::string harvester = "/Vehicles/Harvester";
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        test::Gameplay g(1, 4, "layout-ring");
        g.backend->resize(s.w, s.h);
        g.enter("/Farm/Wheat/Field Trigger", harvester);
        g.gc().MachineStart();
        eng::SceneObject& label = g.at("/HUD/Progress Circle/Text");
        float worst = -1e9f;  // how far the ink reaches past the hole's edge, in pixels
        std::string worstText;
        auto measure = [&](const eng::DrawUiItem& it, const std::string& text, glm::vec2 centre,
                           float radius) {
            std::vector<eng::GlyphQuad> quads;
            font().layout(text, it.fontSize, it.rect, it.align, quads);
            for (const auto& q : quads)
                for (glm::vec2 c : {glm::vec2{q.x0, q.y0}, glm::vec2{q.x1, q.y0},
                                    glm::vec2{q.x0, q.y1}, glm::vec2{q.x1, q.y1}})
                    if (float past = glm::distance(c, centre) - radius; past > worst) {
                        worst = past;
                        worstText = text;
                    }
        };
        for (int i = 0; i < 19; ++i) {
            g.enter(harvester,
                    "/Farm/Wheat/Levels/Level 4 Harvesting/Crops/Crop (" + std::to_string(i) + ")");
            for (int f = 0; f < 20; ++f) {  // the jump lasts a quarter of a second
                g.engine->runFrame();
                auto hole = g.engine->ui().screenRect(g.at("/HUD/Progress Circle/Hole"));
                ASSERT_TRUE(hole);
                glm::vec2 centre{hole->x + hole->w / 2, hole->y + hole->h / 2};
                float radius = std::min(hole->w, hole->h) / 2;
                eng::RenderList list;
                g.engine->ui().collectRender(list);
                for (const auto& it : list.ui) {
                    if (it.source != &label || it.kind != eng::DrawUiItem::Kind::Text) continue;
                    measure(it, it.text, centre, radius);
                    if (i == 18) measure(it, "100%", centre, radius);
                }
            }
        }
        EXPECT_EQ(g.gc().progressText->text, "95%");
        EXPECT_LE(worst, 0.0f) << "\"" << worstText << "\" reaches " << worst
                               << " px past the ring's hole";
    }
}

TEST(ScreenLayout, CompletionPanels) {
    {
        test::Gameplay g(1, 1, "layout-done");
        g.gc().LevelCompleted();
        g.seconds(1);
        ASSERT_TRUE(g.shown("/Panels/Badge Unlocked Panel"));
        expectClear(g, "badge unlocked");
        g.seconds(3);
        ASSERT_TRUE(g.shown("/Panels/Objective Completed"));
        expectClear(g, "level complete");
        g.gc().Doublereward();
        g.seconds(1);
        expectClear(g, "level complete after the double reward");
    }
    {
        test::Gameplay g(4, 1, "layout-skin");
        g.gc().LevelCompleted();
        g.seconds(4);
        ASSERT_TRUE(g.shown("/Panels/Skin Unlocked Panel"));
        expectClear(g, "skin unlocked");
    }
    {
        test::Gameplay g(9, 5, "layout-mode");
        g.gc().LevelCompleted();
        g.seconds(1);
        ASSERT_TRUE(g.shown("/Panels/Mode Completed"));
        expectClear(g, "mode complete");
    }
}

}  // namespace
}  // namespace fd
