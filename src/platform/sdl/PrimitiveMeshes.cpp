#include "platform/sdl/PrimitiveMeshes.h"

#include <array>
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

glm::vec2 ring(int i, int segments = kSegments) {
    const float t = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    return {std::cos(t), std::sin(t)};
}

void addCap(std::vector<MeshVertex>& out, float y, bool up, int segments = kSegments) {
    const glm::vec3 n{0, up ? 1.0f : -1.0f, 0};
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 r0 = ring(i, segments), r1 = ring(i + 1, segments);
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

std::vector<MeshVertex> cylinder(int segments = kSegments) {
    std::vector<MeshVertex> out;
    const auto n = static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 r0 = ring(i, segments), r1 = ring(i + 1, segments);
        const float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
        const glm::vec3 n0{r0.x, 0, r0.y}, n1{r1.x, 0, r1.y};
        const MeshVertex b0{{0.5f * r0.x, -0.5f, 0.5f * r0.y}, n0, {u0, 0}};
        const MeshVertex t0{{0.5f * r0.x, 0.5f, 0.5f * r0.y}, n0, {u0, 1}};
        const MeshVertex b1{{0.5f * r1.x, -0.5f, 0.5f * r1.y}, n1, {u1, 0}};
        const MeshVertex t1{{0.5f * r1.x, 0.5f, 0.5f * r1.y}, n1, {u1, 1}};
        out.insert(out.end(), {b0, t0, b1, b1, t0, t1});
    }
    addCap(out, 0.5f, true, segments);
    addCap(out, -0.5f, false, segments);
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

// Faceted shapes: every triangle carries its own face normal, the low-poly look.
void addFlatTriangle(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto uv = [](glm::vec3 p) { return glm::clamp(glm::vec2(p.x, p.z) + 0.5f, 0.0f, 1.0f); };
    out.insert(out.end(), {{a, n, uv(a)}, {b, n, uv(b)}, {c, n, uv(c)}});
}

void addFlatQuad(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    addFlatTriangle(out, a, b, c);
    addFlatTriangle(out, a, c, d);
}

// A unit box scaled, turned about y and moved, appended to out (bars and posts).
void addBlock(std::vector<MeshVertex>& out, glm::vec3 centre, glm::vec3 size, float yaw) {
    const float c = std::cos(yaw), s = std::sin(yaw);
    const auto turn = [&](glm::vec3 p) {
        return glm::vec3(c * p.x - s * p.z, p.y, s * p.x + c * p.z);
    };
    for (MeshVertex m : box()) {
        m.position = centre + turn(m.position * size);
        m.normal = turn(m.normal);
        out.push_back(m);
    }
}

// A tyre along y: lugs stand out from the carcass at every other facet, chamfered to the
// sidewalls, so the wheel's turning shows from any distance.
std::vector<MeshVertex> wheel() {
    std::vector<MeshVertex> out;
    constexpr int kLugs = 14;
    constexpr int kFacets = kLugs * 2;
    constexpr float kOuter = 0.5f, kInner = 0.44f, kShoulder = 0.38f;
    const auto at = [](int i, float r, float y) {
        const float t = glm::two_pi<float>() * static_cast<float>(i) / kFacets;
        return glm::vec3(r * std::cos(t), y, r * std::sin(t));
    };
    for (int i = 0; i < kFacets; ++i) {
        const float r = (i % 2 == 0) ? kOuter : kInner;
        // The tread face, then the chamfers down to the sidewalls at each side.
        addFlatQuad(out, at(i, r, -kShoulder), at(i, r, kShoulder), at(i + 1, r, kShoulder),
                    at(i + 1, r, -kShoulder));
        addFlatQuad(out, at(i, r, kShoulder), at(i, kInner - 0.02f, 0.5f),
                    at(i + 1, kInner - 0.02f, 0.5f), at(i + 1, r, kShoulder));
        addFlatQuad(out, at(i, kInner - 0.02f, -0.5f), at(i, r, -kShoulder),
                    at(i + 1, r, -kShoulder), at(i + 1, kInner - 0.02f, -0.5f));
        if (i % 2 == 0) {
            // The lug's leading and trailing walls.
            addFlatQuad(out, at(i, kInner, -kShoulder), at(i, kInner, kShoulder),
                        at(i, kOuter, kShoulder), at(i, kOuter, -kShoulder));
            addFlatQuad(out, at(i + 1, kOuter, -kShoulder), at(i + 1, kOuter, kShoulder),
                        at(i + 1, kInner, kShoulder), at(i + 1, kInner, -kShoulder));
        }
        // Sidewalls.
        const glm::vec3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
        addFlatTriangle(out, top, at(i + 1, kInner - 0.02f, 0.5f), at(i, kInner - 0.02f, 0.5f));
        addFlatTriangle(out, bottom, at(i, kInner - 0.02f, -0.5f),
                        at(i + 1, kInner - 0.02f, -0.5f));
    }
    return out;
}

// A box with rounded edges (a cab, a hood): the unit cube's surface pulled in to a radius
// round an inner box, smooth-shaded.
// With `coarse` each rounded edge is one bevel in place of two (108 triangles for 300), for
// where the box shows small.
std::vector<MeshVertex> roundBox(bool coarse = false) {
    std::vector<MeshVertex> out;
    constexpr float kRadius = 0.14f;
    constexpr std::array<float, 6> kFine{-0.5f,          -0.5f + kRadius * 0.5f, -0.5f + kRadius,
                                         0.5f - kRadius, 0.5f - kRadius * 0.5f,  0.5f};
    constexpr std::array<float, 4> kCoarse{-0.5f, -0.5f + kRadius, 0.5f - kRadius, 0.5f};
    const std::vector<float> kSteps = coarse ? std::vector<float>(kCoarse.begin(), kCoarse.end())
                                             : std::vector<float>(kFine.begin(), kFine.end());
    const auto surface = [&](glm::vec3 p) {
        const glm::vec3 inner = glm::clamp(p, -0.5f + kRadius, 0.5f - kRadius);
        const glm::vec3 n = glm::normalize(p - inner);
        return MeshVertex{inner + n * kRadius, n, glm::clamp(glm::vec2(p.x, p.z) + 0.5f, 0.f, 1.f)};
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            for (size_t i = 0; i + 1 < kSteps.size(); ++i) {
                for (size_t j = 0; j + 1 < kSteps.size(); ++j) {
                    const auto corner = [&](size_t a, size_t b) {
                        glm::vec3 p(0);
                        p[axis] = side;
                        p[ua] = kSteps[a];
                        p[va] = kSteps[b];
                        return surface(p);
                    };
                    const MeshVertex a = corner(i, j), b = corner(i + 1, j),
                                     c = corner(i + 1, j + 1), d = corner(i, j + 1);
                    // ua x va points along +axis; the far side winds the other way.
                    if (side > 0) {
                        out.insert(out.end(), {a, b, c, a, c, d});
                    } else {
                        out.insert(out.end(), {a, c, b, a, d, c});
                    }
                }
            }
        }
    }
    return out;
}

// The harvester's reel along y: eight bats held by four spokes at each end.
std::vector<MeshVertex> reel() {
    std::vector<MeshVertex> out;
    constexpr int kBats = 8;
    for (int i = 0; i < kBats; ++i) {
        const float t = glm::two_pi<float>() * static_cast<float>(i) / kBats;
        const glm::vec3 at{0.46f * std::cos(t), 0, 0.46f * std::sin(t)};
        addBlock(out, at, {0.08f, 1.0f, 0.08f}, t);
    }
    for (int i = 0; i < kBats / 2; ++i) {
        const float t = glm::pi<float>() * static_cast<float>(i) / (kBats / 2);
        for (float y : {-0.46f, 0.46f}) addBlock(out, {0, y, 0}, {1.0f, 0.06f, 0.06f}, t);
    }
    addBlock(out, {0, 0, 0}, {0.1f, 0.96f, 0.1f}, 0);  // the shaft
    return out;
}

// One fence bay along x: a post at each end and two rails.
std::vector<MeshVertex> fence() {
    std::vector<MeshVertex> out;
    for (float x : {-0.44f, 0.44f}) addBlock(out, {x, 0, 0}, {0.12f, 1.0f, 0.12f}, 0);
    for (float y : {-0.05f, 0.25f}) addBlock(out, {0, y, 0}, {1.0f, 0.1f, 0.05f}, 0);
    return out;
}

// Far off, where rails and post tops are thinner than a pixel: only the posts' sides and
// the rails' long faces.
std::vector<MeshVertex> coarseFence() {
    std::vector<MeshVertex> out;
    const auto keep = [&](glm::vec3 centre, glm::vec3 size, bool (*face)(glm::vec3)) {
        std::vector<MeshVertex> block;
        addBlock(block, centre, size, 0);
        for (size_t i = 0; i < block.size(); i += 3)
            if (face(block[i].normal))
                out.insert(out.end(), block.begin() + i, block.begin() + i + 3);
    };
    for (float x : {-0.44f, 0.44f})
        keep({x, 0, 0}, {0.12f, 1.0f, 0.12f}, [](glm::vec3 n) { return std::abs(n.y) < 0.5f; });
    for (float y : {-0.05f, 0.25f})
        keep({0, y, 0}, {1.0f, 0.1f, 0.05f}, [](glm::vec3 n) { return std::abs(n.z) > 0.5f; });
    return out;
}

// Puts the vertices' bounds at exactly -0.5..0.5 on the axes asked for.
void fitUnit(std::vector<MeshVertex>& v, glm::bvec3 axes) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& m : v) {
        lo = glm::min(lo, m.position);
        hi = glm::max(hi, m.position);
    }
    for (MeshVertex& m : v)
        for (int a = 0; a < 3; ++a)
            if (axes[a]) m.position[a] = (m.position[a] - lo[a]) / (hi[a] - lo[a]) - 0.5f;
}

// Recomputes face normals after the vertices moved.
void flatten(std::vector<MeshVertex>& v) {
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec3 n = glm::normalize(
            glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position));
        v[i].normal = v[i + 1].normal = v[i + 2].normal = n;
    }
}

// Repeatable small wobble for a point, so faceted shapes are not perfectly regular.
float wobble(glm::vec3 p) {
    return std::sin(p.x * 12.9898f + p.y * 78.233f + p.z * 37.719f) * 0.5f;
}

// A tree's or bush's crown: a faceted ball (an icosahedron split once) with a slight wobble;
// far off, the icosahedron as it is.
std::vector<MeshVertex> canopy(bool split = true) {
    const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
    const std::array<glm::vec3, 12> c{glm::vec3{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0},
                                      {0, -1, g},          {0, 1, g}, {0, -1, -g}, {0, 1, -g},
                                      {g, 0, -1},          {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    constexpr std::array<std::array<int, 3>, 20> kFaces{
        {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
         {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
         {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}}};
    const auto onBall = [](glm::vec3 p) {
        p = glm::normalize(p);
        return p * (0.5f + 0.05f * wobble(p));
    };
    std::vector<MeshVertex> out;
    for (const auto& f : kFaces) {
        const glm::vec3 a = onBall(c[f[0]]), b = onBall(c[f[1]]), d = onBall(c[f[2]]);
        if (!split) {
            addFlatTriangle(out, a, b, d);
            continue;
        }
        const glm::vec3 ab = onBall(a + b), bd = onBall(b + d), da = onBall(d + a);
        addFlatTriangle(out, a, ab, da);
        addFlatTriangle(out, ab, b, bd);
        addFlatTriangle(out, da, bd, d);
        addFlatTriangle(out, ab, bd, da);
    }
    fitUnit(out, {true, true, true});
    flatten(out);
    return out;
}

// A low hill: a faceted mound on a flat base of radius 0.5, its top at y = 0.5.
std::vector<MeshVertex> hill() {
    constexpr int kAround = 12, kUp = 4;
    const auto at = [](int ringIndex, int i) {
        const float t = glm::two_pi<float>() * static_cast<float>(i % kAround) / kAround;
        const float f = static_cast<float>(ringIndex) / kUp;  // 0 at the rim, 1 at the top
        const float r = 0.5f * std::cos(f * glm::half_pi<float>());
        const glm::vec3 flat{std::cos(t), 0, std::sin(t)};
        const float jitter = ringIndex == 0 || ringIndex == kUp ? 0.0f : 0.08f * wobble(flat * f);
        return glm::vec3(flat.x * r * (1 + jitter), -0.5f + std::sin(f * glm::half_pi<float>()),
                         flat.z * r * (1 + jitter));
    };
    std::vector<MeshVertex> out;
    for (int j = 0; j < kUp; ++j) {
        for (int i = 0; i < kAround; ++i) {
            const glm::vec3 b0 = at(j, i), b1 = at(j, i + 1), t0 = at(j + 1, i),
                            t1 = at(j + 1, i + 1);
            addFlatTriangle(out, b0, t0, b1);
            if (j + 1 < kUp) addFlatTriangle(out, b1, t0, t1);
        }
    }
    fitUnit(out, {true, false, true});
    flatten(out);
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
        case Primitive::Wheel:
            return wheel();
        case Primitive::RoundBox:
            return roundBox();
        case Primitive::Reel:
            return reel();
        case Primitive::Fence:
            return fence();
        case Primitive::Canopy:
            return canopy();
        case Primitive::Hill:
            return hill();
        default:
            return {};
    }
}

std::vector<MeshVertex> buildCoarsePrimitive(Primitive primitive) {
    switch (primitive) {
        case Primitive::Cylinder:
            return cylinder(12);
        case Primitive::Fence:
            return coarseFence();
        case Primitive::Canopy:
            return canopy(false);
        case Primitive::RoundBox:
            return roundBox(true);
        default:
            return {};
    }
}

float coarseBelowPixels(Primitive primitive) {
    switch (primitive) {
        case Primitive::Cylinder:
            return 40;  // a tree's trunk some 11 pixels wide, a flat disc 40 across
        case Primitive::Fence:
            return 12;  // a bay some 6 pixels tall
        case Primitive::Canopy:
            return 15;  // a crown some 10 pixels across
        case Primitive::RoundBox:
            return 40;  // a part some 40 pixels long, its bevels a few pixels wide
        default:
            return 0;
    }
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
