#include "looks/FieldLooks.h"

#include <gtest/gtest.h>

#include <ostream>

namespace fd {
namespace {

using eng::MeshVertex;

std::vector<MeshVertex> build(const char* name) {
    for (const FieldLook& l : fieldLooks())
        if (std::string(l.name) == name) return l.build();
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
                      FieldShape{"cottonbushes", 1600}, FieldShape{"cottonbolls", 3000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldMeshes, EveryShapeNameBuildsAMesh) {
    // A shape left out of the builders would load from scene data and draw nothing.
    for (const FieldLook& l : fieldLooks()) EXPECT_FALSE(l.build().empty()) << l.name;
}

}  // namespace
}  // namespace fd
