// The farm's scenery has no colliders, so it must stand clear of where a player drives: a
// tractor that drives into a hill or a tree sees nothing but its inside.
#include <algorithm>
#include <cmath>

#include "GameplayFixture.h"

namespace fd {
namespace {

using test::Gameplay;

struct Rect {
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    // How far (x, z) lies beyond the rectangle; 0 inside.
    float outsideBy(float x, float z) const {
        float dx = std::max({x0 - x, 0.0f, x - x1});
        float dz = std::max({z0 - z, 0.0f, z - z1});
        return std::hypot(dx, dz);
    }
};

Rect fenceOf(Gameplay& g) {
    Rect r;
    for (auto* wall : g.at("/Boundary").transform().children()) {
        auto p = wall->position();
        r.x0 = std::min(r.x0, p.x), r.x1 = std::max(r.x1, p.x);
        r.z0 = std::min(r.z0, p.z), r.z1 = std::max(r.z1, p.z);
    }
    return r;
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 d = b - a;
    float t = std::clamp(glm::dot(p - a, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + t * d));
}

TEST(Scenery, EveryHillLiesWhollyBeyondTheFence) {
    Gameplay g(LevelManager::Wheat, LevelManager::Ploughing);
    Rect fence = fenceOf(g);
    ASSERT_GT(fence.x1 - fence.x0, 100.0f);
    auto& hills = g.at("/Dressing/Hills").transform().children();
    ASSERT_FALSE(hills.empty());
    for (auto* hill : hills) {
        auto p = hill->position();
        auto s = hill->lossyScale();
        // The base is a disc of radius 0.5 scaled, and a hill may be turned any way.
        float radius = std::max(s.x, s.z) / 2;
        EXPECT_GT(fence.outsideBy(p.x, p.z), radius) << hill->object().name;
    }
}

// The guidance marker points straight at a chore's place, so a new player drives that line.
TEST(Scenery, NoTreeOnTheStraightWayFromTheStartToAChore) {
    // The places and the trees are the same in every mode.
    Gameplay g(LevelManager::Egg, 1);
    auto start = g.at("/Vehicles/Tractor").transform().position();
    auto* scene = g.engine->activeScene();
    for (const char* name : {"Cow Shed Trigger", "Log Pile Trigger", "Fuel Station Trigger",
                             "Wash Place Trigger", "Hen House Trigger"}) {
        auto* place = scene->findByName(name);
        ASSERT_NE(place, nullptr) << name;
        auto to = place->transform().position();
        for (auto* tree : g.at("/Dressing/Trees").transform().children()) {
            auto p = tree->position();
            EXPECT_GT(segmentDistance({p.x, p.z}, {start.x, start.z}, {to.x, to.z}), 6.0f)
                << tree->object().name << " on the way to " << name;
        }
    }
}

}  // namespace
}  // namespace fd
