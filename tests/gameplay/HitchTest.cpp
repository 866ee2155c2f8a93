// Hitching the level's machine the way a new player does: steering only at the marker,
// throttle held, never backing up, from the farm's spawn and from beside the machine, where
// a tractor that missed it finds itself.
#include <cmath>
#include <deque>

#include "Driver.h"
#include "GameplayFixture.h"
#include "gameplay/GuidanceMarker.h"
#include "gameplay/HitchApproach.h"
#include "model/LevelTask.h"
#include "platform/physics/GroundPlane.h"
#include "platform/physics/RigidBody.h"

namespace fd {
namespace {

using test::Driver;
using test::Gameplay;
using test::Keys;
using test::yawDegrees;

struct Start {
    int mode, level;
    // The tractor's start in the machine's frame (metres to its right and ahead of it, and
    // degrees of heading from its own), or the farm's spawn when `spawn` is set.
    bool spawn;
    float right, ahead, yaw;
};

void PrintTo(const Start& c, std::ostream* os) {
    *os << "mode " << c.mode << " level " << c.level;
    if (!c.spawn) *os << " right " << c.right << " ahead " << c.ahead << " yaw " << c.yaw;
}

std::string machineOf(int mode, int level) {
    static const char* crops[] = {"Wheat", "Rice", "Corn", "Sunflower", "Cotton"};
    static const char* kinds[] = {"Plough", "Seeder", "WaterTank"};
    std::string crop = crops[(mode - 1) / 2];
    return "/Farm/" + crop + "/Tools/" + crop + " " + kinds[level - 1];
}

// A new player's hands: the steering key towards the marker while it is more than 10 degrees
// off the nose, a quarter of a second late; the throttle always down.
struct Newcomer {
    std::deque<float> bearings;
    Keys keys(eng::SceneObject& tractor, const glm::vec3& marker) {
        glm::vec3 to = marker - tractor.transform().position();
        bearings.push_back(
            std::remainder(glm::degrees(std::atan2(to.x, to.z)) - yawDegrees(tractor), 360.0f));
        if (bearings.size() > 15) bearings.pop_front();
        float seen = bearings.front();
        return {1, std::abs(seen) < 10.0f ? 0.0f : (seen > 0 ? 1.0f : -1.0f)};
    }
};

class NewcomerHitch : public ::testing::TestWithParam<Start> {};

TEST_P(NewcomerHitch, SteeringAtTheMarkerHitchesTheMachineWithinTwentyFiveSeconds) {
    const Start& c = GetParam();
    Gameplay g(c.mode, c.level, "newcomer-hitch");
    Driver d(g);
    eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
    eng::SceneObject& machine = g.at(machineOf(c.mode, c.level));
    if (!c.spawn) {
        const eng::Transform& m = machine.transform();
        glm::vec3 at = m.position() + m.right() * c.right + m.forward() * c.ahead;
        tractor.transform().setPosition({at.x, tractor.transform().position().y, at.z});
        tractor.transform().setRotation(m.rotation() *
                                        glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0)));
    }
    d.frames(1);
    eng::SceneObject& marker = g.at("/Guidance/Marker");
    eng::SceneObject& cone = g.at("/Vehicles/Tractor/Path Arrow");
    Newcomer hands;
    int frames = 0;
    const int limit = 60 * 25;
    for (; frames < limit && !machine.transform().isChildOf(tractor.transform()); ++frames) {
        ASSERT_TRUE(marker.activeInHierarchy()) << "no marker before the machine is hitched";
        glm::vec3 to = marker.transform().position() - cone.transform().position();
        glm::vec3 f = cone.transform().forward();
        ASSERT_GT(
            glm::dot(glm::normalize(glm::vec2(f.x, f.z)), glm::normalize(glm::vec2(to.x, to.z))),
            0.999f)
            << "the cone and the marker part at " << frames / 60.0f << " s";
        d.play(hands.keys(tractor, marker.transform().position()));
    }
    EXPECT_LT(frames, limit) << "not hitched after " << limit / 60 << " s";
}

INSTANTIATE_TEST_SUITE_P(
    , NewcomerHitch,
    ::testing::Values(
        // From the spawn, to each of wheat's machines and to a field that faces the other way.
        Start{1, 1, true, 0, 0, 0}, Start{1, 2, true, 0, 0, 0}, Start{1, 3, true, 0, 0, 0},
        Start{7, 1, true, 0, 0, 0},
        // Just missed it: beside it, closer than the tractor's turning circle is wide.
        Start{1, 1, false, 7, 0, 0}, Start{1, 1, false, -6, 3, 0}, Start{1, 1, false, 9, -4, 30},
        Start{1, 2, false, -8, 2, -90}, Start{1, 3, false, 5, 6, 90},
        // Crossing its way in, or past it heading on towards the field, the machine behind.
        Start{1, 1, false, 0, -12, 90}, Start{1, 1, false, 11, 11, 90},
        Start{1, 1, false, 2, 10, 0}, Start{9, 2, false, -3, 8, 15}),
    [](const auto& info) {
        const Start& c = info.param;
        auto n = [](float v) {
            return (v < 0 ? "m" : "") + std::to_string(std::lround(std::abs(v)));
        };
        return "Mode" + std::to_string(c.mode) + "Level" + std::to_string(c.level) +
               (c.spawn ? std::string("FromSpawn")
                        : "Right" + n(c.right) + "Ahead" + n(c.ahead) + "Yaw" + n(c.yaw));
    });

struct Circling {
    int level;
    float radius;   // metres from the machine
    float bearing;  // degrees round it from its nose
    float yaw;      // the tractor's heading, degrees from the machine's
    float look;     // seconds between two looks at the screen; 0: watching all the time
};

void PrintTo(const Circling& c, std::ostream* os) {
    *os << "level " << c.level << " radius " << c.radius << " bearing " << c.bearing << " yaw "
        << c.yaw << " look " << c.look;
}

// Hands that look at the screen now and then, as one does who is new to it: each look picks
// the steering key (towards the marker if it is more than 15 degrees off the nose) and holds
// it till the next look; the throttle always down.
struct Glancer {
    float every;
    int frame = 0;
    Keys held{1, 0};
    Keys keys(eng::SceneObject& tractor, const glm::vec3& marker) {
        if (frame++ % std::max(1, static_cast<int>(std::lround(every * 60.0f))) == 0) {
            glm::vec3 to = marker - tractor.transform().position();
            float b =
                std::remainder(glm::degrees(std::atan2(to.x, to.z)) - yawDegrees(tractor), 360.0f);
            held = {1, std::abs(b) < 15.0f ? 0.0f : (b > 0 ? 1.0f : -1.0f)};
        }
        return held;
    }
};

// Round and round the machine at road speed, 6-20 m off, as the tractor goes when its
// driver chases a marker that jumps: steering at the marker, the target changes at most
// twice (to the way round, then from its spot to the machine) and the machine is hitched.
class NewcomerCircling : public ::testing::TestWithParam<Circling> {};

TEST_P(NewcomerCircling, TheMarkerHoldsEachLegTillTheMachineIsHitched) {
    const Circling& c = GetParam();
    Gameplay g(1, c.level, "newcomer-circling");
    Driver d(g);
    eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
    eng::SceneObject& machine = g.at(machineOf(1, c.level));
    const eng::Transform& m = machine.transform();
    const float b = glm::radians(c.bearing);
    glm::vec3 out = m.right() * std::sin(b) + m.forward() * std::cos(b);
    glm::vec3 at = m.position() + out * c.radius;
    tractor.transform().setPosition({at.x, tractor.transform().position().y, at.z});
    tractor.transform().setRotation(m.rotation() *
                                    glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0)));
    tractor.getComponent<eng::RigidBody>()->setVelocity(tractor.transform().forward() * 11.0f);
    d.frames(1);
    auto* guide = g.at("/Guidance").getComponent<GuidanceMarker>();
    Newcomer watcher;
    Glancer glancer{c.look};
    std::vector<const eng::SceneObject*> legs;
    int frames = 0;
    const int limit = 60 * 30;
    for (; frames < limit && !machine.transform().isChildOf(tractor.transform()); ++frames) {
        const eng::SceneObject* t = guide->target();
        if (legs.empty() || legs.back() != t) legs.push_back(t);
        glm::vec3 p = g.at("/Guidance/Marker").transform().position();
        d.play(c.look > 0 ? glancer.keys(tractor, p) : watcher.keys(tractor, p));
    }
    std::string seen;
    for (auto* t : legs) seen += (t == &machine ? "machine " : t ? t->name + " " : "none ");
    // Machine, spot, machine at most: it may go round once, and from the spot it stays on
    // the machine. (Passing over the machine on the way round hitches it too.)
    ASSERT_FALSE(legs.empty());
    EXPECT_LE(legs.size(), legs.front() == &machine ? 3u : 2u) << seen;
    EXPECT_LT(frames, limit) << "not hitched after " << limit / 60 << " s; targets: " << seen;
}

INSTANTIATE_TEST_SUITE_P(
    , NewcomerCircling,
    ::testing::Values(
        // Going round it.
        Circling{1, 6, 90, 0, 0}, Circling{1, 9, 180, 270, 0}, Circling{1, 12, 0, -90, 0},
        Circling{1, 15, 270, 0, 0}, Circling{1, 8, 90, 180, 1.5f}, Circling{1, 12, 180, 90, 1.5f},
        Circling{2, 10, 90, 0, 0}, Circling{3, 7, 270, 0, 1.0f},
        // Swinging about behind it, where the way in starts, or heading off past it.
        Circling{1, 12, 135, 180, 1.5f}, Circling{2, 12, 225, 270, 1.5f},
        Circling{3, 6, 180, 90, 1.5f}, Circling{1, 20, 0, 0, 1.5f}),
    [](const auto& info) {
        const Circling& c = info.param;
        return "Level" + std::to_string(c.level) + "Radius" +
               std::to_string(std::lround(c.radius)) + "Bearing" +
               std::to_string(std::lround(c.bearing)) + "Yaw" + (c.yaw < 0 ? "m" : "") +
               std::to_string(std::lround(std::abs(c.yaw))) +
               (c.look > 0 ? "Glancing" : "Watching");
    });

struct ToField {
    int mode;
    bool spawn;  // hitched by driving from the farm's spawn; else hitched where the plough stands
    float yaw;   // the tractor's heading then, degrees from the plough's
};

void PrintTo(const ToField& c, std::ostream* os) {
    *os << "mode " << c.mode << (c.spawn ? " from the spawn" : " yaw ") << c.yaw;
}

// From the hitch to the first piece ploughed, steering only at the marker: it leads into the
// field by its entry and on to a piece, not on a run along the field's side.
class NewcomerToField : public ::testing::TestWithParam<ToField> {};

TEST_P(NewcomerToField, FromTheHitchTheMarkerLeadsIntoTheFieldAndOnToTheFirstPiece) {
    const ToField& c = GetParam();
    Gameplay g(c.mode, 1, "newcomer-field");
    Driver d(g);
    eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
    const std::string ploughPath = machineOf(c.mode, 1);
    eng::SceneObject& plough = g.at(ploughPath);
    eng::SceneObject& marker = g.at("/Guidance/Marker");
    LevelTask& task = *g.gc().levelTask;
    Newcomer hands;
    if (c.spawn) {
        for (int i = 0; i < 60 * 25 && !plough.transform().isChildOf(tractor.transform()); ++i)
            d.play(hands.keys(tractor, marker.transform().position()));
    } else {
        const eng::Transform& m = plough.transform();
        tractor.transform().setPosition(
            {m.position().x, tractor.transform().position().y, m.position().z});
        tractor.transform().setRotation(m.rotation() *
                                        glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0)));
        g.enter("/Vehicles/Tractor/Hitch", ploughPath);
    }
    ASSERT_TRUE(plough.transform().isChildOf(tractor.transform()));
    d.seconds(0.3);
    d.tap("/HUD/Engine Switch");
    glm::vec3 last = tractor.transform().position();
    float driven = 0;
    int frames = 0;
    for (; frames < 60 * 40 && task.progress <= 0; ++frames) {
        d.play(hands.keys(tractor, marker.transform().position()));
        driven += eng::plane::groundDistance(last, tractor.transform().position());
        last = tractor.transform().position();
    }
    EXPECT_GT(task.progress, 0) << "nothing ploughed after 40 s";
    // 40-55 m in fact: straight on in, or a turn and straight in.
    EXPECT_LT(driven, 65.0f) << "metres driven from the hitch to the first piece";
}

INSTANTIATE_TEST_SUITE_P(, NewcomerToField,
                         ::testing::Values(ToField{1, true, 0}, ToField{5, true, 0},
                                           ToField{7, true, 0}, ToField{1, false, 90},
                                           ToField{1, false, 180}, ToField{1, false, -90},
                                           ToField{5, false, 180}, ToField{7, false, 90},
                                           ToField{7, false, -135}, ToField{1, false, 45},
                                           ToField{5, false, -45}),
                         [](const auto& info) {
                             const ToField& c = info.param;
                             return "Mode" + std::to_string(c.mode) +
                                    (c.spawn ? std::string("FromSpawn")
                                             : std::string("Yaw") + (c.yaw < 0 ? "m" : "") +
                                                   std::to_string(std::lround(std::abs(c.yaw))));
                         });

// The way in is shown on the ground beside the machine (not as part of its picture) until
// the machine is hitched; then it goes, rather than riding along on the tractor.
TEST(HitchWayIn, ShowsOnTheGroundTillTheMachineIsHitched) {
    Gameplay g(1, 1, "way-in");
    Driver d(g);
    eng::SceneObject& plough = g.at("/Farm/Wheat/Tools/Wheat Plough");
    auto& way = *plough.getComponent<HitchApproach>();
    d.frames(1);
    ASSERT_TRUE(way.wayIn);
    eng::SceneObject& wayIn = *way.wayIn;
    EXPECT_TRUE(wayIn.activeInHierarchy());
    EXPECT_FALSE(wayIn.transform().isChildOf(plough.transform()));
    // On the spot the guidance leads round by.
    EXPECT_LT(
        eng::plane::groundDistance(wayIn.transform().position(), way.spot->transform().position()),
        0.01f);
    g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Plough");
    d.frames(2);
    ASSERT_TRUE(plough.transform().isChildOf(g.at("/Vehicles/Tractor").transform()));
    EXPECT_FALSE(wayIn.activeInHierarchy());
}

// A tractor driving straight past close beside the machine meets it with the hitch: the
// marker stays on the machine till then, rather than flicking to the way round.
TEST(HitchPass, DrivingStraightByCloseKeepsTheMarkerOnTheMachineTillItHitches) {
    for (float right : {-3.0f, 2.5f}) {
        SCOPED_TRACE(right);
        Gameplay g(1, 1, "passing-by");
        Driver d(g);
        eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
        eng::SceneObject& plough = g.at("/Farm/Wheat/Tools/Wheat Plough");
        const eng::Transform& m = plough.transform();
        glm::vec3 at = m.position() + m.right() * right - m.forward() * 8.0f;
        tractor.transform().setPosition({at.x, tractor.transform().position().y, at.z});
        tractor.transform().setRotation(m.rotation());
        d.frames(1);
        auto* guide = g.at("/Guidance").getComponent<GuidanceMarker>();
        for (int i = 0; i < 60 * 4 && !plough.transform().isChildOf(tractor.transform()); ++i) {
            ASSERT_EQ(guide->target(), &plough) << "left the machine at " << i / 60.0f << " s";
            d.play({1, 0});
        }
        EXPECT_TRUE(plough.transform().isChildOf(tractor.transform()));
    }
}

}  // namespace
}  // namespace fd
