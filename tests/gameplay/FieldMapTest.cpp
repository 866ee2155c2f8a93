// The field map in the HUD's corner: the pieces still to do and the vehicle, on the real
// gameplay scene.
#include <cmath>

#include "GameplayFixture.h"
#include "gameplay/FieldMap.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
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

// Ploughing: the map shows from the level's start, while the plough is still to fetch, with
// a dot per piece, each where its piece lies, and one fewer for each piece ploughed; the arrow
// is the tractor, kept on the field's edge while it is off the field; the map goes once the
// work is done.
TEST(FieldMap, ShowsThePiecesLeftAndTheTractorWhilePloughing) {
    Gameplay g(1, 1, "field-map");
    g.frames(2);
    ASSERT_TRUE(g.shown(kMap)) << "the way to the field shows from the start";
    const std::string pieces = "/Farm/Wheat/Levels/Level 1 Ploughing/Pieces";
    auto& all = g.at(pieces).transform().children();
    ASSERT_EQ(all.size(), 33u);
    EXPECT_EQ(dotsShown(g), 33);

    // The tractor starts south of the wheat field, facing it, so the field is ahead: it sits on
    // the field's bottom edge on the map.
    glm::vec2 size = g.at(kMap + "/Area").getComponent<eng::RectTransform>()->sizeDelta;
    glm::vec2 v = at(g, kMap + "/Area/Marks/Vehicle");
    EXPECT_NEAR(v.y, -size.y / 2, 2.0f);

    // The first and the last piece lie at opposite corners of the field, and so do their dots.
    glm::vec2 first = at(g, kMap + "/Area/Marks/Dots/Dot (0)");
    glm::vec2 last = at(g, kMap + "/Area/Marks/Dots/Dot (32)");
    EXPECT_LT(first.x * last.x, 0.0f);
    EXPECT_LT(first.y * last.y, 0.0f);

    auto& tool = g.collider("/Farm/Wheat/Tools/Wheat Plough");
    g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Plough");
    g.gc().MachineStart();
    auto work = [&](eng::Transform* piece) {
        eng::lifecycleOf(*g.engine).deliverTrigger(piece->object(), tool, true);
        eng::lifecycleOf(*g.engine).deliverTrigger(piece->object(), tool, false);
    };
    work(all[0]);
    g.frames(1);
    EXPECT_EQ(dotsShown(g), 32);
    EXPECT_NE(at(g, kMap + "/Area/Marks/Dots/Dot (0)"), first) << "the ploughed piece's dot is gone";
    for (int i = 1; i < 32; ++i) work(all[i]);
    g.frames(1);
    EXPECT_EQ(dotsShown(g), 1);
    EXPECT_TRUE(g.shown(kMap));
    work(all[32]);
    g.frames(1);
    EXPECT_FALSE(g.shown(kMap)) << "the work is done";
}

struct Heading {
    int mode;
    const char* crop;
    float yaw;  // degrees, world: 0 is north
    const char* name;
};

// Driven straight, the arrow on the map moves the way its nose points; and the map reads the
// way the player sees the field: a piece on the screen's left is left of the arrow on the map.
TEST(FieldMap, ReadsTheWayThePlayerSeesTheField) {
    // Cotton's field faces the other way: its way in is from the north.
    for (Heading h : {Heading{1, "Wheat", 0, "up the field"}, Heading{1, "Wheat", 180, "down the field"},
                      Heading{1, "Wheat", 90, "across"}, Heading{1, "Wheat", -135, "slantwise"},
                      Heading{9, "Cotton", 0, "cotton, north"}, Heading{9, "Cotton", 60, "cotton, slantwise"}}) {
        SCOPED_TRACE(h.name);
        const std::string farm = std::string("/Farm/") + h.crop;
        Gameplay g(h.mode, 1, "field-map-heading");
        g.enter("/Vehicles/Tractor/Hitch", farm + "/Tools/" + h.crop + " Plough");
        eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
        glm::vec3 c = g.at(farm + "/Field").transform().position();
        // From the field's middle, back along the heading, so the drive stays on the field.
        float a = glm::radians(h.yaw);
        glm::vec3 dir{std::sin(a), 0, std::cos(a)};
        glm::vec3 start = c - dir * 10.0f;
        tractor.transform().setPosition({start.x, tractor.transform().position().y, start.z});
        tractor.transform().setEulerAngles({0, h.yaw, 0});
        g.frames(2);
        // The field's objective holds the tractor until OK.
        auto ok = g.engine->ui().screenRect(g.at("/Panels/Field Panel/OK"));
        ASSERT_TRUE(ok);
        g.backend->queue({eng::PointerEvent::Type::Down, 1, ok->x + ok->w / 2, ok->y + ok->h / 2});
        g.backend->queue({eng::PointerEvent::Type::Up, 1, ok->x + ok->w / 2, ok->y + ok->h / 2});
        for (int i = 0; i < 60 * 3; ++i) {  // the loading pause and its ad, closed at once
            if (g.engine->ui().modalShown()) g.backend->pendingInput().back = true;
            g.frames(1);
        }
        ASSERT_FALSE(g.engine->ui().modalShown());
        eng::SceneObject& arrow = g.at(kMap + "/Area/Marks/Vehicle");
        ASSERT_TRUE(arrow.activeInHierarchy());
        glm::vec2 before = at(g, kMap + "/Area/Marks/Vehicle");
        for (int i = 0; i < 90; ++i) {
            g.backend->pendingInput().throttle = 1;
            g.frames(1);
        }
        glm::vec2 moved = at(g, kMap + "/Area/Marks/Vehicle") - before;
        ASSERT_GT(glm::length(moved), 2.0f) << "the arrow moves on the map";
        // Positive angles turn counter-clockwise; the sprite's nose is up at 0.
        float r = glm::radians(arrow.transform().localEulerAngles().z);
        glm::vec2 nose{-std::sin(r), std::cos(r)};
        EXPECT_GT(glm::dot(glm::normalize(moved), nose), 0.97f) << "moved along its nose";
        EXPECT_GT(nose.y, 0.9f) << "the camera is behind the tractor: its way is up the map";

        glm::vec3 right = g.at("/Cameras/Follow Camera").transform().right();
        glm::vec3 v = tractor.transform().position();
        glm::vec2 mapV = at(g, kMap + "/Area/Marks/Vehicle");
        const std::string pieces = farm + "/Levels/Level 1 Ploughing/Pieces";
        int sided = 0, i = 0;
        for (eng::Transform* piece : g.at(pieces).transform().children()) {
            glm::vec2 dot = at(g, kMap + "/Area/Marks/Dots/Dot (" + std::to_string(i++) + ")");
            float side = glm::dot(piece->position() - v, right);
            if (std::abs(side) < 4.0f) continue;
            ++sided;
            EXPECT_GT(side * (dot.x - mapV.x), 0.0f) << "piece " << i - 1;
        }
        EXPECT_GT(sided, 10);
    }
}

// Every field level has its pieces on the map from its start: the arrows to seed over, the
// quarters to water, the standing crop to harvest.
TEST(FieldMap, EveryFieldLevelMapsItsWork) {
    struct Case {
        int level;
        int dots;
    };
    for (const Case& c : {Case{2, 5}, Case{3, 4}, Case{4, 20}}) {
        SCOPED_TRACE(c.level);
        Gameplay g(1, c.level, "field-map-levels");
        g.frames(2);
        ASSERT_TRUE(g.shown(kMap));
        EXPECT_EQ(dotsShown(g), c.dots);
    }
    Gameplay selling(1, 5, "field-map-selling");
    selling.frames(2);
    EXPECT_FALSE(selling.shown(kMap)) << "no field work to show";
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
