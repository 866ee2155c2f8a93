// Field work as a player sees it, with the real tractor driven by the keys over the real
// wheat field: where the machines work, when a piece turns done, where the marker leads and
// what stands still under the pause.
#include <set>

#include "../gameplay/Driver.h"
#include "fieldwork/FieldArea.h"
#include "fieldwork/FieldCounter.h"
#include "gameplay/GuidanceMarker.h"
#include "platform/physics/GroundPlane.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Effects.h"
#include "platform/ui/Image.h"

namespace fd {
namespace {

using test::Driver;
using test::Gameplay;
using test::Keys;

const std::string kWheat = "/Farm/Wheat";
const std::string kTractor = "/Vehicles/Tractor";
const std::string kLevel[] = {"", "/Levels/Level 1 Ploughing", "/Levels/Level 2 Seeding",
                              "/Levels/Level 3 Watering", "/Levels/Level 4 Harvesting"};

FieldArea fieldOf(Gameplay& g) {
    return *shownField({eng::Ref<eng::SceneObject>(&g.at(kWheat + "/Field Trigger"))});
}

glm::vec3 onField(Gameplay& g, glm::vec2 uv) {
    FieldArea f = fieldOf(g);
    const eng::Transform& t = f.field->transform();
    return t.position() + t.rotation() * glm::vec3(uv.x + f.centre.x, 0, uv.y + f.centre.y);
}

// Puts a vehicle at rest at field point `uv`, facing along the field direction `dir`.
void place(Gameplay& g, const std::string& vehicle, glm::vec2 uv, glm::vec2 dir) {
    eng::SceneObject& v = g.at(vehicle);
    glm::vec3 at = onField(g, uv);
    at.y = v.transform().position().y;
    v.transform().setPosition(at);
    v.transform().setRotation(
        eng::lookRotation(fieldOf(g).field->transform().rotation() * glm::vec3(dir.x, 0, dir.y)));
    if (auto* rb = v.getComponent<eng::RigidBody>()) {
        rb->setVelocity(glm::vec3(0));
        rb->setAngularVelocity(0);
    }
    g.frames(1);
}

// The objective read and closed once, as on a first entry, so it does not hold later drives.
void objectiveRead(Gameplay& g, Driver& d, const std::string& vehicle) {
    g.enter(kWheat + "/Field Trigger", vehicle);
    for (int i = 0; i < 60 * 8 && (g.at("/Panels/Field Panel").activeInHierarchy() ||
                                   g.at("/Panels/Loading Panel").activeInHierarchy());
         ++i)
        d.play({});
}

// A tractor level with its machine just hitched; `read`: the objective read and closed too.
struct Hitched {
    Gameplay g;
    Driver d{g};
    std::string machine;
    Hitched(int level, const std::string& kind, bool read = true) : g(1, level, "field-work") {
        g.enter(kTractor + "/Hitch", kWheat + "/Tools/Wheat " + kind);
        machine = kTractor + "/Wheat " + kind;
        g.seconds(0.3);  // the hitch's short freeze
        if (read) objectiveRead(g, d, kTractor);
    }
};

// ---- the machines work on the field only --------------------------------------------------

struct Sprayer {
    int level;
    const char* kind;
    const char* spray;  // a child with a particle object, shown while the machine works
};

class OnTheFieldOnly : public ::testing::TestWithParam<Sprayer> {};

// Switched on right after the hitch, the machine starts at once, 20 m out on the grass;
// driven in (the objective on the way closed), nothing it throws lands off the field.
TEST_P(OnTheFieldOnly, SwitchedOnOnTheGrassItThrowsOnlyOnTheField) {
    const Sprayer& c = GetParam();
    Hitched h(c.level, c.kind, false);
    place(h.g, kTractor, {-10, -48}, {0, 1});
    h.d.tap("/HUD/Engine Switch");
    ASSERT_TRUE(h.g.gc().levelTask->doTask);
    auto* spray = h.g.at(h.machine + "/" + c.spray).getComponent<eng::ParticleObject>();
    h.g.frames(2);
    EXPECT_TRUE(spray->isActiveAndEnabled()) << "the switch starts the hitched machine at once";
    FieldArea field = fieldOf(h.g);
    size_t thrown = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        h.d.play({1});
        if (!spray->isActiveAndEnabled()) continue;
        for (size_t k = 0; k < spray->liveParticles(); ++k) {
            ++thrown;
            ASSERT_TRUE(field.contains(spray->particle(k), -0.5f))
                << "a drop on the grass at " << field.local(spray->particle(k)).y << ", frame " << i;
        }
    }
    EXPECT_GT(thrown, 100u) << "it worked once on the field";
}

INSTANTIATE_TEST_SUITE_P(, OnTheFieldOnly,
                         ::testing::Values(Sprayer{2, "Seeder", "Seeds/Spout M"},
                                           Sprayer{3, "WaterTank", "Spray/Nozzle 1"}),
                         [](const auto& info) { return std::string(info.param.kind); });

// ---- watering: a pass over the arrow counts ---------------------------------------------

struct Pass {
    const char* name;
    glm::vec2 dir;   // along the field (0, 1), back (0, -1) or across
    float offset;    // metres beside the arrow, to the pass's right
    bool counts;
};

class WateringPass : public ::testing::TestWithParam<Pass> {};

// At working pace, from any side: the quarter counts as the tanker leaves the mark under its
// arrow, just past it; a pass well clear of it does not.
TEST_P(WateringPass, CountsAsTheTankerLeavesTheArrowsMark) {
    const Pass& c = GetParam();
    Hitched h(3, "WaterTank");
    const glm::vec2 mark{-10, -14};  // Arrows 0, in the middle of Patch 0
    const glm::vec2 right{c.dir.y, -c.dir.x};
    place(h.g, kTractor, mark - c.dir * 24.0f + right * c.offset, c.dir);
    h.d.tap("/HUD/Engine Switch");
    auto* patch = h.g.at(kWheat + kLevel[3] + "/Pieces/Patch 0").getComponent<FieldCounter>();
    eng::SceneObject& tank = h.g.at(h.machine);
    FieldArea field = fieldOf(h.g);
    std::optional<float> countedAt;  // metres the tanker was past the arrow then
    for (int i = 0; i < 60 * 12 && !countedAt; ++i) {
        h.d.play({1});
        float past = glm::dot(field.local(tank.transform().position()) - mark, c.dir);
        if (patch->isDone()) countedAt = past;
        if (past > 14.0f) break;
    }
    if (!c.counts) {
        EXPECT_FALSE(countedAt) << "counted " << *countedAt << " m past the arrow";
        return;
    }
    ASSERT_TRUE(countedAt) << "the pass over the arrow did not count";
    EXPECT_GT(*countedAt, 0.0f) << "counted " << -*countedAt << " m before the arrow";
    EXPECT_LE(*countedAt, 8.0f) << "counted " << *countedAt << " m past the arrow";
    EXPECT_FALSE(h.g.at(kWheat + kLevel[3] + "/Arrows/Arrows 0").activeInHierarchy());
    EXPECT_TRUE(h.g.at(kWheat + kLevel[3] + "/Pieces/Patch 0/Watered").activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(, WateringPass,
                         ::testing::Values(Pass{"Up", {0, 1}, 0, true}, Pass{"Down", {0, -1}, 2, true},
                                           Pass{"UpBeside", {0, 1}, -2, true},
                                           Pass{"Across", {1, 0}, 1.5f, true},
                                           Pass{"AcrossBack", {-1, 0}, -2, true},
                                           Pass{"WellClear", {0, 1}, 7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- ploughing: a piece turns done as the plough leaves it -------------------------------

// Down the middle column: a piece the plough stands well inside waits; once the plough is
// past its edge it is done, its furrows shown and its stubble gone.
TEST(PloughingPass, APieceIsDoneAsThePloughLeavesIt) {
    Hitched h(1, "Plough");
    place(h.g, kTractor, {0, -40}, {0, 1});
    h.d.tap("/HUD/Engine Switch");
    eng::SceneObject& plough = h.g.at(h.machine);
    std::vector<FieldCounter*> pieces;
    for (eng::Transform* t : h.g.at(kWheat + kLevel[1] + "/Pieces").transform().children())
        pieces.push_back(t->object().getComponent<FieldCounter>());
    std::set<FieldCounter*> entered;
    int inside = 0, left = 0;
    for (int i = 0; i < 60 * 14; ++i) {
        h.d.play({1});
        for (FieldCounter* p : pieces) {
            auto* box = p->object().getComponent<eng::BoxCollider>();
            glm::vec3 l = glm::inverse(p->transform().rotation()) *
                          (plough.transform().position() - p->transform().position());
            bool across = std::abs(l.x) < box->size.x / 2 - 1;
            if (across && std::abs(l.z) < box->size.z / 2 - 1) {
                ++inside;
                entered.insert(p);
                ASSERT_FALSE(p->isDone()) << p->object().path() << " done before the plough left it";
            } else if (across && entered.count(p) && std::abs(l.z) > box->size.z / 2 + 3) {
                ++left;
                ASSERT_TRUE(p->isDone()) << p->object().path() << " left undone at frame " << i;
                EXPECT_FALSE(p->toDoLook->activeInHierarchy());
            }
        }
    }
    EXPECT_GT(inside, 60) << "the plough crossed pieces";
    EXPECT_GT(left, 60) << "and left them behind";
}

// ---- harvesting: the marker stands on the crop ------------------------------------------

// Crop left only beside the harvester, near the field's edge: the marker hangs over that crop
// (not over the grass past the edge), low, and its tag gives the few metres to it.
TEST(HarvestMarker, StandsOnTheNearestCropLeft) {
    Gameplay g(1, 4, "harvest-marker");
    Driver d(g);
    const std::string harvester = "/Vehicles/Harvester";
    objectiveRead(g, d, harvester);
    // The nearest patch's middle lies 6 m into the field; only it and the far corner's remain.
    eng::SceneObject* near = nullptr;
    for (eng::Transform* t : g.at(kWheat + kLevel[4] + "/Crops").transform().children()) {
        if (t->object().tag != "Crop") continue;
        glm::vec2 l = fieldOf(g).local(t->position());
        bool keep = (l.x < -14 && l.y > 20) || (l.x > 14 && l.y < -20);
        if (l.x < -14 && l.y > 20) near = &t->object();
        t->object().setActive(keep);
    }
    ASSERT_TRUE(near);
    // In through the way in, then beside the patch, heading out past the far edge.
    place(g, harvester, {-6, -27}, {0, 1});
    g.frames(2);
    place(g, harvester, {-6, 20}, {0, 1});
    d.drive({0.3f}, 1.0);
    auto* guidance = g.at("/Guidance").getComponent<GuidanceMarker>();
    ASSERT_EQ(guidance->current(), near);
    eng::SceneObject& marker = g.at("/Guidance/Marker");
    ASSERT_TRUE(marker.activeInHierarchy());
    glm::vec2 spot = fieldOf(g).local(marker.transform().position());
    glm::vec2 patch = fieldOf(g).local(near->transform().position());
    EXPECT_LE(std::abs(spot.x - patch.x), 4.0f) << "over the patch, across";
    EXPECT_LE(std::abs(spot.y - patch.y), 4.8f) << "over the patch, along";
    EXPECT_LE(marker.transform().position().y, 4.0f) << "down near the crop";
    glm::vec3 at = g.at(harvester).transform().position();
    float metres = eng::plane::groundDistance(marker.transform().position(), at);
    EXPECT_LE(metres, 7.0f) << "the crop is 5 m off";
    EXPECT_EQ(g.at("/HUD/Guidance Area/Distance").getComponent<eng::Text>()->text,
              std::to_string(static_cast<int>(std::lround(metres))) + " m");
}

// In over the field's side rather than its way in, then out again: the marker leads back to
// the crop, not round to the way in the harvester never used.
TEST(HarvestMarker, AfterTheFirstEntryLeadsToCropNotToTheWayIn) {
    Gameplay g(1, 4, "harvest-marker-side");
    Driver d(g);
    const std::string harvester = "/Vehicles/Harvester";
    place(g, harvester, {16, 10}, {1, 0});
    objectiveRead(g, d, harvester);
    ASSERT_TRUE(g.gc().levelTask->fieldReached);
    place(g, harvester, {30, 10}, {1, 0});
    d.drive({}, 0.5);
    auto* guidance = g.at("/Guidance").getComponent<GuidanceMarker>();
    ASSERT_TRUE(guidance->current());
    EXPECT_EQ(guidance->current()->tag, "Crop") << guidance->current()->path();
    glm::vec3 at = g.at(harvester).transform().position();
    EXPECT_LE(eng::plane::groundDistance(guidance->destination(), at), 16.0f)
        << "the nearest crop is the field's side, a few metres off";
}

// ---- the pause holds what moves for show ------------------------------------------------

// Spray drops and the harvester's reel stand where they are under the pause panel and move
// on once it goes.
TEST(PauseHolds, TheTankersSpray) {
    Hitched h(3, "WaterTank");
    place(h.g, kTractor, {-10, -20}, {0, 1});
    h.d.tap("/HUD/Engine Switch");
    h.d.drive({1}, 2);
    auto* spray = h.g.at(h.machine + "/Spray/Nozzle 1").getComponent<eng::ParticleObject>();
    ASSERT_GT(spray->liveParticles(), 5u);
    auto drops = [&] {
        std::vector<glm::vec3> out;
        for (size_t k = 0; k < spray->liveParticles(); ++k) out.push_back(spray->particle(k));
        return out;
    };
    h.d.tap("/HUD/Pause Button");
    auto before = drops();
    h.d.drive({1}, 1.5);
    EXPECT_EQ(drops(), before) << "the spray moved under the pause";
    h.d.tap("/Panels/Pause Panel/Resume");
    h.d.drive({1}, 0.2);
    EXPECT_NE(drops(), before);
}

TEST(PauseHolds, TheHarvestersReel) {
    Gameplay g(1, 4, "reel-pause");
    Driver d(g);
    objectiveRead(g, d, "/Vehicles/Harvester");
    place(g, "/Vehicles/Harvester", {5, -10}, {0, 1});
    d.tap("/HUD/Engine Switch");
    d.drive({1}, 1);
    eng::Transform& reel = g.at("/Vehicles/Harvester/Cutter/Reel").transform();
    d.tap("/HUD/Pause Button");
    glm::quat before = reel.localRotation;
    d.drive({1}, 1);
    EXPECT_EQ(reel.localRotation, before) << "the reel turned under the pause";
    d.tap("/Panels/Pause Panel/Resume");
    d.drive({1}, 0.3);
    EXPECT_NE(reel.localRotation, before);
}

}  // namespace
}  // namespace fd
