// A field level played to its end by the bot, which drives the real vehicle with the
// player's inputs: the ring, the map and the ground agree on every frame, and the level ends
// when, and only when, the last piece is done, with the vehicle still on the field.
#include "../gameplay/GameplayFixture.h"
#include "app/Autoplay.h"
#include "fieldwork/FieldArea.h"
#include "fieldwork/DoneLook.h"
#include "fieldwork/FieldCounter.h"
#include "fieldwork/Plough.h"
#include "fieldwork/Water.h"
#include "gameplay/FieldMap.h"
#include "model/LevelTask.h"

namespace fd {
namespace {

using test::Gameplay;

struct Level {
    int level;
    const char* work;  // the parent of the level's pieces
    int pieces;        // what the count needs
    const char* machine;
};

const std::string kLevels = "/Farm/Wheat/Levels/";

bool shown(const eng::Ref<eng::SceneObject>& o) { return o && o->activeInHierarchy(); }

// A piece waits until it is counted; a pick-up while it stands. A to-do look never stays on
// a piece done (a watering arrow may go a moment early: the tanker takes it as it passes).
bool waiting(eng::SceneObject& piece) {
    if (auto* counter = piece.getComponent<FieldCounter>()) {
        EXPECT_TRUE(!shown(counter->toDoLook) || !counter->isDone()) << piece.path();
        return !counter->isDone();
    }
    return piece.activeInHierarchy();
}

// The look a piece leaves once done, if it has one.
const eng::Ref<eng::SceneObject>* doneLook(eng::SceneObject& piece) {
    if (auto* p = piece.getComponent<Plough>()) return &p->ploughedField;
    if (auto* w = piece.getComponent<Water>()) return &w->water;
    if (auto* d = piece.getComponent<DoneLook>()) return &d->look;
    return nullptr;
}

class FieldEnd : public ::testing::TestWithParam<Level> {};

TEST_P(FieldEnd, TheRingTheMapAndTheGroundAgreeToTheLastPiece) {
    const Level& c = GetParam();
    Gameplay g(1, c.level, "field-end");
    Autoplay bot(*g.engine);
    auto& task = *g.gc().levelTask;
    auto* map = g.at("/Guidance").getComponent<FieldMap>();
    std::vector<eng::SceneObject*> pieces;
    for (eng::Transform* t : g.at(kLevels + c.work).transform().children())
        if (t->object().getComponent<FieldCounter>() || t->object().tag == "Arrow" ||
            t->object().tag == "Crop")
            pieces.push_back(&t->object());
    EXPECT_EQ(static_cast<int>(pieces.size()), c.pieces) << "as many pieces as the count needs";

    // What the ground shows still to do; every piece's done look agrees with it (`odd` names
    // the first that does not).
    std::string odd;
    auto groundLeft = [&] {
        int n = 0;
        for (eng::SceneObject* p : pieces) {
            bool w = waiting(*p);
            n += w;
            if (auto* look = doneLook(*p); look && w == shown(*look) && odd.empty())
                odd = p->path();
        }
        return n;
    };

    int frames = 0, mapChecked = 0;
    while (!task.workDone && frames < 60 * 400) {
        bot.beforeFrame();
        g.frames(1);
        ++frames;
        int left = groundLeft();
        float counted = std::round(std::stof(task.progressLabel().empty() ? "0" : task.progressLabel()) *
                                   c.pieces / 100.0f);
        if (!task.workDone) {
            ASSERT_GT(left, 0) << "a level still running has ground left to do, at frame " << frames;
            ASSERT_EQ(odd, "") << "its done look disagrees, at frame " << frames;
            ASSERT_EQ(static_cast<int>(counted), c.pieces - left) << "the ring, at frame " << frames;
            if (g.shown("/HUD/Field Map")) {
                ++mapChecked;
                ASSERT_EQ(map->dotsShown(), left) << "the map, at frame " << frames;
            }
        }
    }
    ASSERT_TRUE(task.workDone) << "the bot finishes the level";
    EXPECT_GT(mapChecked, 60) << "the map was up while the work ran";
    EXPECT_EQ(task.progressLabel(), "100%");
    EXPECT_EQ(groundLeft(), 0) << "nothing left on the ground at the end";
    EXPECT_EQ(odd, "");
    g.frames(1);
    EXPECT_FALSE(g.shown("/HUD/Field Map"));

    // The last piece is done on the field, not on the way off it; the vehicle then rolls to a
    // halt wherever that takes it.
    auto field = shownField({eng::Ref<eng::SceneObject>(&g.at("/Farm/Wheat/Field Trigger"))});
    ASSERT_TRUE(field);
    eng::SceneObject& machine = g.at(c.machine);
    EXPECT_TRUE(field->contains(machine.transform().position(), -2.0f))
        << "done at " << field->local(machine.transform().position()).y;
}

INSTANTIATE_TEST_SUITE_P(
    , FieldEnd,
    ::testing::Values(Level{1, "Level 1 Ploughing/Pieces", 33, "/Vehicles/Tractor/Wheat Plough"},
                      Level{2, "Level 2 Seeding/Arrows", 5, "/Vehicles/Tractor/Wheat Seeder"},
                      Level{3, "Level 3 Watering/Pieces", 4, "/Vehicles/Tractor/Wheat WaterTank"},
                      Level{4, "Level 4 Harvesting/Crops", 20, "/Vehicles/Harvester"}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace fd
