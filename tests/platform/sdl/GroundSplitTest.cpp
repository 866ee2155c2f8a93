#include "platform/sdl/GroundSplit.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

#include "looks/FieldLooks.h"

namespace eng {
namespace {

std::vector<MeshVertex> realMeadow() {
    for (const fd::FieldLook& l : fd::fieldLooks())
        if (l.look.groundDetail) return l.build();
    return {};
}

// Where the gameplay scene lays the meadow.
const glm::mat4 kMeadowWorld =
    glm::scale(glm::translate(glm::mat4(1), glm::vec3(80, 0, 60)), glm::vec3(700, 1, 700));

using Point = std::tuple<float, float, float>;
Point key(const glm::vec3& p) {
    return {p.x, p.y, p.z};
}

bool inside(glm::vec2 p, const MeshVertex* t) {
    const auto side = [&](int i, int j) {
        const glm::vec2 a(t[i].position.x, t[i].position.z), b(t[j].position.x, t[j].position.z);
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    const float s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

int containing(const std::vector<MeshVertex>& mesh, glm::vec2 p) {
    int n = 0;
    for (size_t t = 0; t + 2 < mesh.size(); t += 3) n += inside(p, &mesh[t]);
    return n;
}

// The two parts together cover the meadow once, face up as it does, and every edge inside it
// is met by the same edge of one other triangle, corner for corner: a T-junction or a gap
// would leave an edge without its partner.
void expectWatertight(const GroundSplit& split, const char* where) {
    std::vector<MeshVertex> all = split.fine();
    all.insert(all.end(), split.rest().begin(), split.rest().end());
    std::map<std::pair<Point, Point>, int> edges;
    float area = 0;
    int flipped = 0;
    for (size_t t = 0; t < all.size(); t += 3) {
        const glm::vec3 a = all[t].position, b = all[t + 1].position, c = all[t + 2].position;
        const float up = glm::cross(b - a, c - a).y * 0.5f;
        area += up;
        flipped += up <= 0;
        for (int e = 0; e < 3; ++e)
            ++edges[{key(all[t + e].position), key(all[t + (e + 1) % 3].position)}];
    }
    EXPECT_NEAR(area, 1.0f, 1e-4f) << where;
    EXPECT_EQ(flipped, 0) << where;
    int open = 0, twice = 0;
    const auto onBorder = [](const Point& p) {
        return std::abs(std::get<0>(p)) == 0.5f || std::abs(std::get<2>(p)) == 0.5f;
    };
    for (const auto& [edge, count] : edges) {
        twice += count > 1;
        const auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() && !(onBorder(edge.first) && onBorder(edge.second))) ++open;
    }
    EXPECT_EQ(open, 0) << where;
    EXPECT_EQ(twice, 0) << where;
}

TEST(GroundSplit, SplitsTheMeadowRoundTheEyeWithoutACrack) {
    const std::vector<MeshVertex> meadow = realMeadow();
    ASSERT_FALSE(meadow.empty());
    struct Case {
        const char* what;
        glm::vec3 eye;
    };
    const Case cases[] = {
        {"in the middle, low", {80, 8, 60}},
        {"off a cell's corner", {95.3f, 12, 31.1f}},
        {"near the meadow's edge", {400, 10, 60}},
        {"past its corner", {440, 10, 420}},
    };
    const glm::mat4 toMesh = glm::inverse(kMeadowWorld);
    // Thirds do not come out exact in binary: the two sides of an edge must still agree.
    GroundSplit thirds(meadow, 3);
    for (const Case& c : cases) {
        thirds.update(kMeadowWorld, c.eye, 90);
        expectWatertight(thirds, c.what);
    }
    GroundSplit split(meadow, 4);
    for (const Case& c : cases) {
        split.update(kMeadowWorld, c.eye, 90);
        expectWatertight(split, c.what);
        // Under the eye and 60 m off it the ground is split; 250 m off it is not.
        const auto at = [&](glm::vec3 p) {
            const glm::vec3 m(toMesh * glm::vec4(p, 1));
            return glm::vec2(m.x, m.z);
        };
        const auto onMeadow = [](glm::vec2 p) {
            return std::max(std::abs(p.x), std::abs(p.y)) < 0.5f;
        };
        for (const glm::vec3 off : {glm::vec3(0.37f, 0, 0.21f), glm::vec3(-42.3f, 0, 41.7f)})
            if (onMeadow(at(c.eye + off))) {
                EXPECT_GE(containing(split.fine(), at(c.eye + off)), 1) << c.what;
            }
        EXPECT_EQ(containing(split.fine(), at(c.eye + glm::vec3(-250.3f, 0, 0.2f))), 0) << c.what;
    }
    // Nothing moved: nothing to build again. Far enough: the parts change.
    EXPECT_FALSE(split.update(kMeadowWorld, cases[3].eye, 90));
    EXPECT_TRUE(split.update(kMeadowWorld, cases[0].eye, 90));
}

// The finer triangles carry the meadow's own normals and texture places, interpolated, so the
// light worked out at their corners is the light across the whole triangles.
TEST(GroundSplit, FinerCornersLieOnTheTrianglesTheyCameFrom) {
    const std::vector<MeshVertex> meadow = realMeadow();
    GroundSplit split(meadow, 4);
    split.update(kMeadowWorld, {80, 8, 60}, 90);
    ASSERT_FALSE(split.fine().empty());
    float worst = 0;
    for (const MeshVertex& v : split.fine()) {
        const glm::vec2 p(v.position.x, v.position.z);
        for (size_t t = 0; t < meadow.size(); t += 3) {
            if (!inside(p, &meadow[t])) continue;
            // Barycentric weights of p in the meadow's triangle.
            const glm::vec3 a = meadow[t].position, b = meadow[t + 1].position,
                            c = meadow[t + 2].position;
            const glm::vec2 e1(b.x - a.x, b.z - a.z), e2(c.x - a.x, c.z - a.z),
                q(p.x - a.x, p.y - a.z);
            const float d = e1.x * e2.y - e1.y * e2.x;
            const float wb = (q.x * e2.y - q.y * e2.x) / d, wc = (e1.x * q.y - e1.y * q.x) / d;
            const glm::vec3 n = meadow[t].normal + wb * (meadow[t + 1].normal - meadow[t].normal) +
                                wc * (meadow[t + 2].normal - meadow[t].normal);
            const glm::vec2 uv = meadow[t].uv + wb * (meadow[t + 1].uv - meadow[t].uv) +
                                 wc * (meadow[t + 2].uv - meadow[t].uv);
            worst = std::max({worst, glm::length(n - v.normal), glm::length(uv - v.uv)});
            break;
        }
    }
    EXPECT_LT(worst, 1e-4f);
}

}  // namespace
}  // namespace eng
