// The field map in the HUD's corner: the pieces still to do and the vehicle, on the real
// gameplay scene.
#include "GameplayFixture.h"
#include "gameplay/FieldMap.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace fd {
namespace {

using test::Gameplay;

const std::string kMap = "/HUD/Field Map";

int dotsShown(Gameplay& g) {
    int n = 0;
    for (auto* d : g.at(kMap + "/Area/Marks/Dots").transform().children())
        if (d->object().activeInHierarchy()) ++n;
    return n;
}

glm::vec2 at(Gameplay& g, const std::string& path) {
    return g.at(path).getComponent<eng::RectTransform>()->anchoredPosition;
}

// Ploughing: no map until the plough is hitched; then a dot per piece left, each where its
// piece lies, and one fewer for each piece ploughed; the arrow is the tractor, kept on the
// map's edge while it is off the field; the map goes once the work is done.
TEST(FieldMap, ShowsThePiecesLeftAndTheTractorWhilePloughing) {
    Gameplay g(1, 1, "field-map");
    g.frames(2);
    EXPECT_FALSE(g.shown(kMap)) << "no field task yet";
    auto& tool = g.collider("/Farm/Wheat/Tools/Wheat Plough");
    g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Plough");
    g.gc().MachineStart();
    g.frames(2);
    ASSERT_TRUE(g.shown(kMap));
    const std::string pieces = "/Farm/Wheat/Levels/Level 1 Ploughing/Pieces";
    auto& all = g.at(pieces).transform().children();
    EXPECT_EQ(dotsShown(g), static_cast<int>(all.size()));

    // The tractor stands south of the wheat field (the way in is at the map's bottom): on the
    // bottom edge.
    glm::vec2 size = g.at(kMap + "/Area").getComponent<eng::RectTransform>()->sizeDelta;
    glm::vec2 v = at(g, kMap + "/Area/Marks/Vehicle");
    EXPECT_NEAR(v.y, -size.y / 2, 0.01f);

    // The first and the last piece lie at opposite corners of the field, and so do their dots.
    glm::vec2 first = at(g, kMap + "/Area/Marks/Dots/Dot (0)");
    glm::vec2 last = at(g, kMap + "/Area/Marks/Dots/Dot (" + std::to_string(all.size() - 1) + ")");
    EXPECT_LT(first.x * last.x, 0.0f);
    EXPECT_LT(first.y * last.y, 0.0f);
    EXPECT_NEAR(std::abs(first.x), size.x / 2 - size.x / 10, 0.5f) << "in the first column";

    // On the field, the arrow sits where the tractor is and points its way.
    eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
    glm::vec3 c = g.at("/Farm/Wheat/Field").transform().position();
    tractor.transform().setPosition({c.x + 10, tractor.transform().position().y, c.z});
    tractor.transform().setEulerAngles({0, 90, 0});  // east: across the field to the right
    g.frames(2);
    v = at(g, kMap + "/Area/Marks/Vehicle");
    EXPECT_NEAR(v.x, size.x / 4, 0.5f);
    EXPECT_NEAR(v.y, 0.0f, 0.5f);
    EXPECT_NEAR(std::remainder(g.at(kMap + "/Area/Marks/Vehicle").transform().localEulerAngles().z, 360.0f),
                -90.0f, 0.5f)
        << "turned a quarter clockwise";

    auto work = [&](eng::Transform* piece) {
        eng::lifecycleOf(*g.engine).deliverTrigger(piece->object(), tool, true);
        eng::lifecycleOf(*g.engine).deliverTrigger(piece->object(), tool, false);
    };
    work(all[0]);
    g.frames(1);
    EXPECT_EQ(dotsShown(g), static_cast<int>(all.size()) - 1);
    EXPECT_NE(at(g, kMap + "/Area/Marks/Dots/Dot (0)"), first) << "the ploughed piece's dot is gone";
    for (int i = 1; i < 33; ++i) work(all[i]);
    g.frames(1);
    EXPECT_FALSE(g.shown(kMap)) << "the work is done";
}

// Every field level has its pieces on the map: the arrows to seed over, the quarters to
// water, the standing crop to harvest.
TEST(FieldMap, EveryFieldLevelMapsItsWork) {
    struct Case {
        int level;
        const char* machine;
        int dots;
    };
    for (const Case& c : {Case{2, "Seeder", 5}, Case{3, "WaterTank", 4}, Case{4, nullptr, 24}}) {
        SCOPED_TRACE(c.level);
        Gameplay g(1, c.level, "field-map-levels");
        if (c.machine)
            g.enter("/Vehicles/Tractor/Hitch", std::string("/Farm/Wheat/Tools/Wheat ") + c.machine);
        else  // the harvester's widgets show at the field's edge
            g.enter("/Farm/Wheat/Field Trigger", "/Vehicles/Harvester");
        g.frames(2);
        ASSERT_TRUE(g.shown(kMap));
        EXPECT_EQ(dotsShown(g), c.dots);
    }
}

// The map covers no control or badge of the HUD, here or under the open colour palette.
TEST(FieldMap, CoversNoControl) {
    Gameplay g(3, 1, "field-map-clear");  // rice: it has the colour palette
    g.enter("/Vehicles/Tractor/Hitch", "/Farm/Rice/Tools/Rice Plough");
    g.frames(2);
    auto& ui = g.engine->ui();
    ASSERT_TRUE(ui.shown(g.at(kMap)));
    auto m = ui.screenRect(g.at(kMap));
    ASSERT_TRUE(m);
    int checked = 0;
    for (const char* w : {"/HUD/Pause Button", "/HUD/Color Switch", "/HUD/Color Switch Panel",
                          "/HUD/Progress Circle", "/HUD/HUD Badge", "/HUD/Controls/Left Button"}) {
        auto r = ui.screenRect(g.at(w));
        if (!r) continue;
        ++checked;
        bool overlap = m->x < r->x + r->w && r->x < m->x + m->w && m->y < r->y + r->h &&
                       r->y < m->y + m->h;
        EXPECT_FALSE(overlap) << w;
    }
    EXPECT_GE(checked, 5);
    EXPECT_GE(m->y, 0.0f);
    EXPECT_GE(m->x, 0.0f);
}

}  // namespace
}  // namespace fd
