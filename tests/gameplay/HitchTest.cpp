// Hitching the level's machine the way a new player does: steering only at the marker,
// throttle held, never backing up, from the farm's spawn and from beside the machine, where
// a tractor that missed it finds itself.
#include <cmath>
#include <deque>

#include "Driver.h"
#include "GameplayFixture.h"
#include "gameplay/GuidanceMarker.h"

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
