#include "looks/FieldLooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace fd {
namespace {

using eng::MeshVertex;

std::vector<MeshVertex> build(const char* name) {
    for (const FieldLook& l : fieldLooks())
        if (std::string(l.name) == name) return l.build();
    // "<name> coarse": its cheaper mesh for far off.
    for (const FieldLook& l : fieldLooks())
        if (std::string(l.name) + " coarse" == name && l.look.coarse) return l.look.coarse();
    return {};
}

struct FieldShape {
    const char* name;
    size_t maxVertices;  // one patch or tile: a phone draws a whole field of them
    bool fills = true;   // spreads over its whole ground (pools lie where they fall)
};

void PrintTo(const FieldShape& s, std::ostream* os) {
    *os << s.name;
}

class FieldMeshes : public ::testing::TestWithParam<FieldShape> {};

TEST_P(FieldMeshes, StayInTheUnitBoxFaceTheirNormalsAndStayCheap) {
    const FieldShape shape = GetParam();
    const std::vector<MeshVertex> v = build(shape.name);
    ASSERT_FALSE(v.empty());
    ASSERT_EQ(v.size() % 3, 0u);
    EXPECT_LE(v.size(), shape.maxVertices);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& m : v) {
        lo = glm::min(lo, m.position);
        hi = glm::max(hi, m.position);
        EXPECT_NEAR(glm::length(m.normal), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(lo[axis], -0.5f - 1e-5f) << "axis " << axis;
        EXPECT_LE(hi[axis], 0.5f + 1e-5f) << "axis " << axis;
    }
    // Patches and tiles fill their ground: a shape bunched in one corner is laid out wrong.
    if (shape.fills) {
        EXPECT_LT(lo.x, -0.35f);
        EXPECT_GT(hi.x, 0.35f);
        EXPECT_LT(lo.z, -0.35f);
        EXPECT_GT(hi.z, 0.35f);
    }
    for (size_t i = 0; i < v.size(); i += 3) {
        const glm::vec3 face =
            glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
        const glm::vec3 normal = v[i].normal + v[i + 1].normal + v[i + 2].normal;
        EXPECT_GT(glm::dot(face, normal), 0.0f) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldMeshes,
    ::testing::Values(FieldShape{"furrows", 60}, FieldShape{"shoots", 300},
                      FieldShape{"fieldfurrows", 600}, FieldShape{"fieldshoots", 24000},
                      FieldShape{"puddles", 300, false}, FieldShape{"meadow", 4000},
                      FieldShape{"wheatstalks", 2000}, FieldShape{"wheatears", 2000},
                      FieldShape{"ricetufts", 3000}, FieldShape{"cornplants", 2800},
                      FieldShape{"corncobs", 1200}, FieldShape{"sunflowerstems", 1000},
                      FieldShape{"sunflowerheads", 2200}, FieldShape{"sunflowerhearts", 600},
                      FieldShape{"cottonbushes", 1600}, FieldShape{"cottonbolls", 3000},
                      FieldShape{"wheatstalks coarse", 800}, FieldShape{"wheatears coarse", 1500}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Share of a grid of sight lines along `axis` (0 from the side, 1 from above) that meet the mesh.
float cover(const std::vector<MeshVertex>& v, int axis) {
    const int u = axis == 0 ? 2 : 0, w = axis == 2 ? 1 : (axis == 0 ? 1 : 2);
    constexpr int kGrid = 120;
    int hit = 0;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const glm::vec2 p{(static_cast<float>(i) + 0.5f) / kGrid - 0.5f,
                              (static_cast<float>(j) + 0.5f) / kGrid - 0.5f};
            for (size_t t = 0; t + 2 < v.size(); t += 3) {
                glm::vec2 c[3];
                for (int k = 0; k < 3; ++k)
                    c[k] = {v[t + static_cast<size_t>(k)].position[u],
                            v[t + static_cast<size_t>(k)].position[w]};
                const auto edge = [&](glm::vec2 a, glm::vec2 b) {
                    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                };
                const float e0 = edge(c[0], c[1]), e1 = edge(c[1], c[2]), e2 = edge(c[2], c[0]);
                if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) {
                    ++hit;
                    break;
                }
            }
        }
    return static_cast<float>(hit) / (kGrid * kGrid);
}

// Far patches are drawn coarse: seen from above and from the side, a patch's stalks and ears
// together must cover about what the full ones cover, with far fewer triangles.
TEST(FieldMeshes, CoarseCropsCoverWhatTheFullOnesDo) {
    std::vector<MeshVertex> full, coarse;
    for (const char* name : {"wheatstalks", "wheatears"}) {
        const std::vector<MeshVertex> f = build(name);
        const std::vector<MeshVertex> c = build((std::string(name) + " coarse").c_str());
        ASSERT_FALSE(c.empty()) << name;
        EXPECT_LT(c.size(), f.size() * 4 / 5) << name;
        full.insert(full.end(), f.begin(), f.end());
        coarse.insert(coarse.end(), c.begin(), c.end());
    }
    for (int axis : {0, 1}) {
        const float a = cover(full, axis), b = cover(coarse, axis);
        EXPECT_GT(a, 0.05f) << "axis " << axis;
        EXPECT_NEAR(b, a, 0.08f * a) << "axis " << axis;
    }
}

}  // namespace
}  // namespace fd
