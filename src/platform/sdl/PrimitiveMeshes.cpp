#include "platform/sdl/PrimitiveMeshes.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace eng {
namespace {

constexpr int kSegments = 32;  // round enough for a wheel filling the screen
constexpr int kRings = 16;

void addQuadFace(std::vector<MeshVertex>& out, glm::vec3 centre, glm::vec3 u, glm::vec3 v) {
    // u x v is the outward normal; corners run counter-clockwise seen from outside.
    const glm::vec3 n = glm::normalize(glm::cross(u, v));
    const MeshVertex a{centre - u - v, n, {0, 0}};
    const MeshVertex b{centre + u - v, n, {1, 0}};
    const MeshVertex c{centre + u + v, n, {1, 1}};
    const MeshVertex d{centre - u + v, n, {0, 1}};
    out.insert(out.end(), {a, b, c, a, c, d});
}

glm::vec2 ring(int i) {
    const float t = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
    return {std::cos(t), std::sin(t)};
}

void addCap(std::vector<MeshVertex>& out, float y, bool up) {
    const glm::vec3 n{0, up ? 1.0f : -1.0f, 0};
    for (int i = 0; i < kSegments; ++i) {
        const glm::vec2 r0 = ring(i), r1 = ring(i + 1);
        const MeshVertex c{{0, y, 0}, n, {0.5f, 0.5f}};
        const MeshVertex a{{0.5f * r0.x, y, 0.5f * r0.y}, n, 0.5f + 0.5f * r0};
        const MeshVertex b{{0.5f * r1.x, y, 0.5f * r1.y}, n, 0.5f + 0.5f * r1};
        if (up) {
            out.insert(out.end(), {c, b, a});
        } else {
            out.insert(out.end(), {c, a, b});
        }
    }
}

std::vector<MeshVertex> box() {
    std::vector<MeshVertex> out;
    const glm::vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
    addQuadFace(out, x, -z, y);
    addQuadFace(out, -x, z, y);
    addQuadFace(out, y, z, x);
    addQuadFace(out, -y, x, z);
    addQuadFace(out, z, x, y);
    addQuadFace(out, -z, -x, y);
    return out;
}

std::vector<MeshVertex> plane() {
    std::vector<MeshVertex> out;
    addQuadFace(out, {0, 0, 0}, {0, 0, 0.5f}, {0.5f, 0, 0});
    return out;
}

std::vector<MeshVertex> cylinder() {
    std::vector<MeshVertex> out;
    for (int i = 0; i < kSegments; ++i) {
        const glm::vec2 r0 = ring(i), r1 = ring(i + 1);
        const float u0 = static_cast<float>(i) / kSegments,
                    u1 = static_cast<float>(i + 1) / kSegments;
        const glm::vec3 n0{r0.x, 0, r0.y}, n1{r1.x, 0, r1.y};
        const MeshVertex b0{{0.5f * r0.x, -0.5f, 0.5f * r0.y}, n0, {u0, 0}};
        const MeshVertex t0{{0.5f * r0.x, 0.5f, 0.5f * r0.y}, n0, {u0, 1}};
        const MeshVertex b1{{0.5f * r1.x, -0.5f, 0.5f * r1.y}, n1, {u1, 0}};
        const MeshVertex t1{{0.5f * r1.x, 0.5f, 0.5f * r1.y}, n1, {u1, 1}};
        out.insert(out.end(), {b0, t0, b1, b1, t0, t1});
    }
    addCap(out, 0.5f, true);
    addCap(out, -0.5f, false);
    return out;
}

std::vector<MeshVertex> cone() {
    std::vector<MeshVertex> out;
    // The side's normal leans up by radius / height.
    auto sideNormal = [](glm::vec2 r) { return glm::normalize(glm::vec3(r.x, 0.5f, r.y)); };
    for (int i = 0; i < kSegments; ++i) {
        const glm::vec2 r0 = ring(i), r1 = ring(i + 1);
        const float u0 = static_cast<float>(i) / kSegments,
                    u1 = static_cast<float>(i + 1) / kSegments;
        const glm::vec2 mid = glm::normalize(r0 + r1);
        const MeshVertex b0{{0.5f * r0.x, -0.5f, 0.5f * r0.y}, sideNormal(r0), {u0, 0}};
        const MeshVertex b1{{0.5f * r1.x, -0.5f, 0.5f * r1.y}, sideNormal(r1), {u1, 0}};
        const MeshVertex apex{{0, 0.5f, 0}, sideNormal(mid), {(u0 + u1) * 0.5f, 1}};
        out.insert(out.end(), {b0, apex, b1});
    }
    addCap(out, -0.5f, false);
    return out;
}

std::vector<MeshVertex> sphere() {
    std::vector<MeshVertex> out;
    auto at = [](int ringIndex, int segment) {
        const float phi = glm::pi<float>() * (static_cast<float>(ringIndex) / kRings - 0.5f);
        const glm::vec2 r = ring(segment);
        const glm::vec3 n{std::cos(phi) * r.x, std::sin(phi), std::cos(phi) * r.y};
        return MeshVertex{
            0.5f * n,
            n,
            {static_cast<float>(segment) / kSegments, static_cast<float>(ringIndex) / kRings}};
    };
    for (int j = 0; j < kRings; ++j) {
        for (int i = 0; i < kSegments; ++i) {
            const MeshVertex b0 = at(j, i), b1 = at(j, i + 1), t0 = at(j + 1, i),
                             t1 = at(j + 1, i + 1);
            // The pole rows collapse one triangle of each quad to a point: leave it out.
            if (j > 0) out.insert(out.end(), {b0, t0, b1});
            if (j < kRings - 1) out.insert(out.end(), {b1, t0, t1});
        }
    }
    return out;
}

}  // namespace

std::vector<MeshVertex> buildPrimitive(Primitive primitive) {
    switch (primitive) {
        case Primitive::Box:
            return box();
        case Primitive::Cylinder:
            return cylinder();
        case Primitive::Sphere:
            return sphere();
        case Primitive::Cone:
            return cone();
        case Primitive::Plane:
            return plane();
    }
    return box();
}

std::vector<glm::vec3> buildBoxEdges() {
    std::vector<glm::vec3> lines;
    for (int axis = 0; axis < 3; ++axis) {
        for (int k = 0; k < 4; ++k) {
            glm::vec3 a(0), b(0);
            const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
            a[axis] = -0.5f;
            b[axis] = 0.5f;
            a[o1] = b[o1] = (k & 1) ? 0.5f : -0.5f;
            a[o2] = b[o2] = (k & 2) ? 0.5f : -0.5f;
            lines.push_back(a);
            lines.push_back(b);
        }
    }
    return lines;
}

}  // namespace eng
