// Ploughing or sowing a whole field as a new player does: straight passes with a full-lock
// U-turn at each end, no reversing, the real tractor and machine on the keys.
#include <cmath>

#include "../gameplay/Driver.h"
#include "fieldwork/FieldArea.h"
#include "fieldwork/FieldCounter.h"
#include "gameplay/GuidanceMarker.h"

namespace fd {
namespace {

using test::Driver;
using test::Gameplay;

const std::string kTractor = "/Vehicles/Tractor";
const float kOnTheMiddle = -13.3f;  // of the first strip, where the plough waits

struct Newcomer {
    const char* crop;
    int mode;
    float startU;   // metres across the field (0 the middle, to the right of the way in)
    float early;    // metres short of the far edge the nose is when the turn starts (< 0: past it)
    float wander;   // how much the line weaves: steering the hands add, at most
    int level = 1;  // ploughing, or seeding (2)
};

struct Outcome {
    int passes = 1;
    std::vector<std::string> left;  // the pieces still to do, by their place on the field
    int arrowUnderfoot = 0;         // frames a shown start arrow lay under the tractor
    std::vector<float>
        markerMiss;  // per U-turn: metres across between the marker and the pass after it
};

// A player's hands: throttle held, the heading kept along the field with a little weave,
// and at each end full lock towards the side still to do until nearly facing back; at most
// `passes` passes.
Outcome workAsANewcomer(const Newcomer& c, int passes) {
    Gameplay g(c.mode, c.level, "field-passes");
    Driver d(g);
    const std::string base = std::string("/Farm/") + c.crop;
    g.enter(kTractor + "/Hitch",
            base + "/Tools/" + c.crop + (c.level == 1 ? " Plough" : " Seeder"));
    g.seconds(0.3);  // the hitch's short freeze
    FieldArea field = *shownField({eng::Ref<eng::SceneObject>(&g.at(base + "/Field Trigger"))});
    const glm::quat toWorld = field.field->transform().rotation();
    eng::SceneObject& tractor = g.at(kTractor);
    glm::vec3 start =
        field.field->transform().position() +
        toWorld * glm::vec3(c.startU + field.centre.x, 0, field.centre.y - field.half.y - 14);
    start.y = tractor.transform().position().y;
    tractor.transform().setPosition(start);
    tractor.transform().setRotation(eng::lookRotation(toWorld * glm::vec3(0, 0, 1)));
    g.frames(1);
    d.tap("/HUD/Engine Switch");

    const float nose = 2.1f;                   // metres ahead of the tractor's middle
    float along = 1;                           // +1 up the field, -1 back down
    float side = c.startU < 0 ? 1.0f : -1.0f;  // full lock to the right (+1) or the left
    bool turning = false;
    Outcome out;
    auto& guidance = *g.at("/Guidance").getComponent<GuidanceMarker>();
    float passLine = 0;  // across, the pass before the turn
    float markerAt = 0;  // across, the marker's first place off that pass
    bool markerMoved = false;
    int checkIn = -1;
    LevelTask& task = *g.gc().levelTask;
    for (int i = 0; i < 60 * 120 && !task.workDone && out.passes <= passes; ++i) {
        glm::vec2 at = field.local(tractor.transform().position());
        glm::vec3 f = glm::inverse(toWorld) * tractor.transform().forward();
        float steer;
        if (!turning && at.y * along + nose > field.half.y - c.early) {
            turning = true;
            passLine = at.x;
            markerMoved = false;
        }
        if (turning) {
            steer = side;
            // Where the marker goes once it leaves the strip just done: what the player turns for.
            float m = field.local(guidance.destination()).x;
            if (!markerMoved && std::abs(m - passLine) > 4.0f) {
                markerAt = m;
                markerMoved = true;
            }
            if (f.z * -along > 0.97f) {  // let go a little before facing straight back
                turning = false;
                along = -along;
                side = -side;
                ++out.passes;
                checkIn = markerMoved ? 60 : -1;  // once straight on the new pass
            }
        } else {
            float weave = c.wander * std::sin(static_cast<float>(i) / 60.0f * 0.7f);
            steer = std::clamp(-3.0f * f.x * along + weave, -1.0f, 1.0f);
        }
        d.play({1, steer});
        // A strip's start arrow is gone before the tractor is over it: left there it passes
        // under the camera and fills the bottom of the view, over the steering buttons.
        for (eng::Transform* a : g.at(base + "/Plough Arrows").transform().children()) {
            glm::vec2 p = field.local(a->position());
            glm::vec2 t = field.local(tractor.transform().position());
            if (c.level == 1 && a->object().activeInHierarchy() && std::abs(t.x - p.x) < 5 &&
                std::abs(t.y - p.y) < 1.5f)
                ++out.arrowUnderfoot;
        }
        if (--checkIn == 0)
            out.markerMiss.push_back(
                std::abs(field.local(tractor.transform().position()).x - markerAt));
    }
    const std::string work =
        c.level == 1 ? "/Levels/Level 1 Ploughing/Pieces" : "/Levels/Level 2 Seeding/Arrows";
    for (eng::Transform* t : g.at(base + work).transform().children())
        if (c.level == 1 ? !t->object().getComponent<FieldCounter>()->isDone()
                         : t->object().activeSelf()) {
            glm::vec2 p = field.local(t->position());
            out.left.push_back(std::to_string(std::lround(p.x)) + "," +
                               std::to_string(std::lround(p.y)));
        }
    return out;
}

std::string caseName(const ::testing::TestParamInfo<Newcomer>& info) {
    const Newcomer& c = info.param;
    auto n = [](float x) { return (x < 0 ? "m" : "") + std::to_string(std::lround(std::abs(x))); };
    return std::string(c.crop) + "_u" + n(c.startU) + "_early" + n(c.early) +
           (c.wander > 0 ? "_weave" : "");
}

class PloughingTheField : public ::testing::TestWithParam<Newcomer> {};

// Three straight passes, the U-turns between them at full lock, plough the whole field: the
// turn lands on the next strip, where the marker stands, and the ends of the strips are done
// on the way round.
TEST_P(PloughingTheField, InThreePassesWithAUTurnAtEachEnd) {
    Outcome out = workAsANewcomer(GetParam(), 3);
    std::string left;
    for (const auto& p : out.left) left += " (" + p + ")";
    EXPECT_TRUE(out.left.empty()) << out.left.size() << " pieces left after 3 passes:" << left;
    EXPECT_EQ(out.arrowUnderfoot, 0) << "frames a strip's start arrow stood under the tractor";
    // Started on the strip's middle, where the plough waits, the turns land where the marker
    // stands: on the next strip's middle, not at its near side, a turn tighter than the tractor's.
    if (GetParam().startU == kOnTheMiddle) {
        for (float miss : out.markerMiss)
            EXPECT_LE(miss, 3.5f) << "the U-turn landed this far off the marker";
    }
}

INSTANTIATE_TEST_SUITE_P(
    , PloughingTheField,
    ::testing::Values(
        // Straight on from where the plough waits, on the first strip's middle.
        Newcomer{"Wheat", 1, kOnTheMiddle, 0, 0}, Newcomer{"Wheat", 1, kOnTheMiddle, 0, 0.15f},
        // Along the field's side, or nearer the middle.
        Newcomer{"Wheat", 1, -19.3f, 0, 0}, Newcomer{"Wheat", 1, -8.0f, 0, 0.1f},
        // Sloppy corners: the turn started early or late.
        Newcomer{"Wheat", 1, kOnTheMiddle, 3, 0}, Newcomer{"Wheat", 1, -17.0f, -3, 0},
        Newcomer{"Wheat", 1, -10.0f, 2, 0.15f},
        // The other crops' fields lie elsewhere and face other ways.
        Newcomer{"Rice", 3, kOnTheMiddle, 2, 0.1f}, Newcomer{"Corn", 5, -18.0f, -2, 0},
        Newcomer{"Sunflower", 7, kOnTheMiddle, 3, 0.15f}, Newcomer{"Cotton", 9, -19.0f, 2, 0}),
    caseName);

class SowingTheField : public ::testing::TestWithParam<Newcomer> {};

// Up the field over the gate and the two arrows on one side, a full-lock U-turn, and back
// down: the pass after the turn takes the other side's two arrows.
TEST_P(SowingTheField, InTwoPassesWithAUTurnBetween) {
    Outcome out = workAsANewcomer(GetParam(), 2);
    std::string left;
    for (const auto& p : out.left) left += " (" + p + ")";
    EXPECT_TRUE(out.left.empty()) << out.left.size() << " arrows left after 2 passes:" << left;
}

INSTANTIATE_TEST_SUITE_P(, SowingTheField,
                         ::testing::Values(
                             // From where the seeder waits, straight on; nearer the side; sloppy.
                             Newcomer{"Wheat", 1, -10, 0, 0, 2},
                             Newcomer{"Wheat", 1, -14, 2, 0.1f, 2},
                             Newcomer{"Wheat", 1, -7, -2, 0, 2},
                             Newcomer{"Cotton", 9, -10, 2, 0.15f, 2}),
                         caseName);

}  // namespace
}  // namespace fd
