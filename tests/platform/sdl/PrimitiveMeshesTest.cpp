/*
 * Checks the triangle lists from buildPrimitive and buildCoarsePrimitive and the line list from
 * buildBoxEdges, without drawing anything. One parameterised test runs for each Shape in the list
 * below it, so a new primitive is covered by adding a row. It looks at normals, texture
 * coordinates, bounds and winding, while a separate test looks at the box's edges.
 */
#include "platform/sdl/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace eng {
namespace {

// One row of the suite. The defaults let a row stop after extent; a coarse row has to spell out
// convex too, as the fields are filled in order.
struct Shape {
    Primitive primitive;
    const char* name;
    glm::vec3 extent;  // half size the shape must reach on each axis
    bool convex = true;
    bool coarse = false;  // the cheaper mesh drawn where the shape shows small
};

// GoogleTest finds this by its argument's namespace and prints the name instead of the struct's
// raw bytes.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class PrimitiveMeshes : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshes, IsAClosedUnitShapeFacingOutwards) {
    const Shape shape = GetParam();
    const std::vector<MeshVertex> v =
        shape.coarse ? buildCoarsePrimitive(shape.primitive) : buildPrimitive(shape.primitive);
    // An empty mesh would pass every loop below unnoticed, and a count that is no multiple of 3
    // would make the triangle loop read past the end.
    ASSERT_FALSE(v.empty());
    ASSERT_EQ(v.size() % 3, 0u);
    // The bounds start inside out, so the first vertex sets both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& m : v) {
        lo = glm::min(lo, m.position);
        hi = glm::max(hi, m.position);
        EXPECT_NEAR(glm::length(m.normal), 1.0f, 1e-4f);
        // A convex shape's normals point away from its centre.
        if (shape.convex) {
            // The shapes are centred on the origin, so a position is also the direction from the
            // centre. The slack allows for a dot product of 0, as on a flat plane through the
            // origin.
            EXPECT_GE(glm::dot(m.normal, m.position), -1e-5f) << shape.name;
        }
        EXPECT_GE(m.uv.x, -1e-5f);
        EXPECT_LE(m.uv.x, 1 + 1e-5f);
        EXPECT_GE(m.uv.y, -1e-5f);
        EXPECT_LE(m.uv.y, 1 + 1e-5f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis], shape.extent[axis], 1e-4f) << shape.name << " axis " << axis;
        EXPECT_NEAR(lo[axis], -shape.extent[axis], 1e-4f) << shape.name << " axis " << axis;
    }
    // Front faces wind counter-clockwise seen from outside, or back-face culling eats them.
    for (size_t i = 0; i < v.size(); i += 3) {
        // The cross product points to the side from which the corners run counter-clockwise, and
        // its length is twice the triangle's area.
        const glm::vec3 face =
            glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
        ASSERT_GT(glm::length(face), 1e-7f) << shape.name << ": degenerate triangle " << i / 3;
        const glm::vec3 normal = v[i].normal + v[i + 1].normal + v[i + 2].normal;
        EXPECT_GT(glm::dot(face, normal), 0.0f) << shape.name << ": triangle " << i / 3;
    }
}

// The lambda turns each name into part of a test name, so names must be unique and use only
// letters, digits and underscores. Coarse rows are held to the same extents as the full ones.
INSTANTIATE_TEST_SUITE_P(
    SdlShapes, PrimitiveMeshes,
    ::testing::Values(Shape{Primitive::Box, "box", {0.5f, 0.5f, 0.5f}},
                      Shape{Primitive::Cylinder, "cylinder", {0.5f, 0.5f, 0.5f}},
                      Shape{Primitive::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
                      Shape{Primitive::Cone, "cone", {0.5f, 0.5f, 0.5f}},
                      Shape{Primitive::Plane, "plane", {0.5f, 0.0f, 0.5f}},
                      Shape{Primitive::Wheel, "wheel", {0.5f, 0.5f, 0.5f}},
                      Shape{Primitive::RoundBox, "roundbox", {0.5f, 0.5f, 0.5f}},
                      Shape{Primitive::Reel, "reel", {0.5f, 0.5f, 0.5f}, false},
                      Shape{Primitive::Fence, "fence", {0.5f, 0.5f, 0.06f}, false},
                      Shape{Primitive::Canopy, "canopy", {0.5f, 0.5f, 0.5f}},
                      Shape{Primitive::Hill, "hill", {0.5f, 0.5f, 0.5f}},
                      Shape{Primitive::Cylinder, "coarse_cylinder", {0.5f, 0.5f, 0.5f}, true, true},
                      Shape{Primitive::Fence, "coarse_fence", {0.5f, 0.5f, 0.06f}, false, true},
                      Shape{Primitive::Canopy, "coarse_canopy", {0.5f, 0.5f, 0.5f}, true, true},
                      Shape{
                          Primitive::RoundBox, "coarse_roundbox", {0.5f, 0.5f, 0.5f}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SdlBoxEdges, AreTheTwelveEdgesOfTheUnitBox) {
    const std::vector<glm::vec3> lines = buildBoxEdges();
    ASSERT_EQ(lines.size(), 24u);
    for (size_t i = 0; i < lines.size(); i += 2) {
        const glm::vec3 d = glm::abs(lines[i + 1] - lines[i]);
        // Each edge runs the full length of one axis, with the other two at corners.
        EXPECT_NEAR(d.x + d.y + d.z, 1.0f, 1e-6f);
        // Together with the sum this leaves one axis at 1 and two at 0: a diagonal of (0.5, 0.5,
        // 0) also sums to 1 but fails here.
        EXPECT_NEAR(std::max({d.x, d.y, d.z}), 1.0f, 1e-6f);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(std::abs(lines[i][a]), 0.5f, 1e-6f);
        // Twelve valid edges with no repeat, in either direction, must be the whole set, as a box
        // has just twelve.
        for (size_t j = 0; j < i; j += 2) {
            const bool same = (lines[j] == lines[i] && lines[j + 1] == lines[i + 1]) ||
                              (lines[j] == lines[i + 1] && lines[j + 1] == lines[i]);
            EXPECT_FALSE(same) << "edge " << i / 2 << " repeats edge " << j / 2;
        }
    }
}

}  // namespace
}  // namespace eng
