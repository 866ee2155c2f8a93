#include "looks/FieldLooks.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace fd {
namespace {

using eng::MeshVertex;
using Mesh = std::vector<MeshVertex>;

// Repeatable scatter: every build of a mesh is the same, so tiles line up with each other.
class Dice {
  public:
    explicit Dice(uint32_t seed) : s_(seed * 2654435761u + 0x9e3779b9u) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_ & 0xffffffu) / static_cast<float>(0x1000000u);
    }
    float between(float a, float b) { return a + (b - a) * next(); }

  private:
    uint32_t s_;
};

// Geometry is laid out in metres on a nominal tile or patch and mapped into the unit box at
// the end; normals come last, from the triangles as they stand in the unit box.
void tri(Mesh& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    out.insert(out.end(), {{a, {0, 1, 0}, {0, 0}}, {b, {0, 1, 0}, {0, 0}}, {c, {0, 1, 0}, {0, 0}}});
}

// Leaves and blades are seen from both sides.
void twoSided(Mesh& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    tri(out, a, b, c);
    tri(out, a, c, b);
}

glm::vec3 around(float r, float t) {
    return {r * std::cos(t), 0, r * std::sin(t)};
}

float step(int i, int n, float yaw) {
    return yaw + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
}

// The tapered sides of an upright column (a clump of stalks, a stem), without caps.
void column(Mesh& out, glm::vec3 base, float height, float rBase, float rTop, int sides,
            float yaw) {
    const glm::vec3 top = base + glm::vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float t0 = step(i, sides, yaw), t1 = step(i + 1, sides, yaw);
        const glm::vec3 b0 = base + around(rBase, t0), b1 = base + around(rBase, t1);
        const glm::vec3 u0 = top + around(rTop, t0), u1 = top + around(rTop, t1);
        tri(out, b0, u0, u1);
        tri(out, b0, u1, b1);
    }
}

// A ring of triangles from a ring round `centre` to an apex above (height > 0) or below.
// `spikes` alternates the ring's radius between r and r * spikes for a ragged edge.
void cap(Mesh& out, glm::vec3 centre, float r, float height, int sides, float yaw,
         float spikes = 1.0f) {
    const glm::vec3 apex = centre + glm::vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float r0 = (i % 2 == 0) ? r : r * spikes, r1 = (i % 2 == 0) ? r * spikes : r;
        const glm::vec3 a = centre + around(r0, step(i, sides, yaw));
        const glm::vec3 b = centre + around(r1, step(i + 1, sides, yaw));
        if (height > 0) {
            tri(out, a, apex, b);
        } else {
            tri(out, a, b, apex);
        }
    }
}

// A closed spindle along y (an ear, a cob, a boll), turned and moved by `pose`.
void spindle(Mesh& out, const glm::mat4& pose, float r, float half, int sides) {
    const size_t first = out.size();
    cap(out, {0, 0, 0}, r, half, sides, 0);
    cap(out, {0, 0, 0}, r, -half, sides, 0);
    for (size_t i = first; i < out.size(); ++i)
        out[i].position = glm::vec3(pose * glm::vec4(out[i].position, 1));
}

glm::mat4 poseAt(glm::vec3 at, float yaw, float tilt) {
    glm::mat4 m = glm::translate(glm::mat4(1), at);
    m = glm::rotate(m, yaw, {0, 1, 0});
    return glm::rotate(m, tilt, {0, 0, 1});
}

// A leaf from a stem outwards along `yaw`, lying fairly flat so it shows from above too.
void leaf(Mesh& out, glm::vec3 at, float length, float width, float droop, float yaw) {
    const glm::vec3 along = around(1, yaw), side = around(1, yaw + glm::half_pi<float>());
    twoSided(out, at - side * width, at + side * width,
             at + along * length + glm::vec3(0, -droop, 0));
}

// Plants in rows along z across a patch of size.x by size.z, with a little scatter. Each
// plant rolls its own dice, so the meshes of one crop's parts (stalks, ears) agree plant by
// plant however many numbers each part takes.
template <class Plant>
void rows(glm::vec3 size, int across, int along, uint32_t seed, Plant plant) {
    Dice dice(seed);
    const float dx = size.x / static_cast<float>(across), dz = size.z / static_cast<float>(along);
    for (int r = 0; r < across; ++r) {
        for (int i = 0; i < along; ++i) {
            const float x = -size.x / 2 + dx * (static_cast<float>(r) + 0.5f) +
                            dice.between(-0.15f, 0.15f) * dx;
            const float z =
                -size.z / 2 + dz * (static_cast<float>(i) + 0.5f) + dice.between(-0.2f, 0.2f) * dz;
            Dice own(seed * 7919u + static_cast<uint32_t>(r * along + i));
            plant(glm::vec3(x, 0, z), own);
        }
    }
}

// Into the unit box: x and z centred, the ground (y = 0) at -0.5 and size.y at 0.5; then
// face normals, dropping triangles that came out too thin to face anywhere.
Mesh toUnit(const Mesh& metres, glm::vec3 size) {
    Mesh out;
    out.reserve(metres.size());
    for (size_t i = 0; i + 2 < metres.size(); i += 3) {
        glm::vec3 p[3];
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 m = metres[i + static_cast<size_t>(k)].position;
            p[k] =
                glm::clamp(glm::vec3(m.x / size.x, m.y / size.y - 0.5f, m.z / size.z), -0.5f, 0.5f);
        }
        const glm::vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
        if (glm::length(face) < 1e-9f) continue;
        const glm::vec3 n = glm::normalize(face);
        for (const glm::vec3& q : p) out.push_back({q, n, glm::vec2(q.x, q.z) + 0.5f});
    }
    return out;
}

// Ridges a metre apart along z, a valley at each edge, so tiles laid side by side run on and
// a wet tile a touch above a dry one covers it everywhere. Built for a 4 m tile and for the
// whole 40 m by 56 m field.
Mesh furrows(float across, float along) {
    const glm::vec3 size{across, 0.15f, along};
    Mesh m;
    for (int k = 0; k < static_cast<int>(across); ++k) {
        const float x0 = -size.x / 2 + static_cast<float>(k), xp = x0 + 0.5f, x1 = x0 + 1;
        const float z0 = -size.z / 2, z1 = size.z / 2;
        const glm::vec3 v0{x0, 0, z0}, v1{x0, 0, z1}, w0{x1, 0, z0}, w1{x1, 0, z1};
        const glm::vec3 p0{xp, size.y, z0}, p1{xp, size.y, z1};
        // Each slope runs from its low-x edge to its high-x edge, facing up.
        tri(m, v0, v1, p1);
        tri(m, v0, p1, p0);
        tri(m, p0, p1, w1);
        tri(m, p0, w1, w0);
    }
    return toUnit(m, size);
}

// Short blades in rows a metre apart along z, on the ridge tops: seedlings, or stubble once
// cut. For a 4 m tile and for the whole field, like the furrows.
Mesh shoots(float across, float along) {
    const glm::vec3 size{across, 0.3f, along};
    Mesh m;
    const int perRow = static_cast<int>(along * 1.75f);
    rows(size, static_cast<int>(across), perRow, 23, [&](glm::vec3 at, Dice& d) {
        const float yaw = d.between(0.5f, 2.6f);  // across the row, so they show along it
        const glm::vec3 side = around(d.between(0.05f, 0.08f), yaw);
        const glm::vec3 tip =
            at + glm::vec3(d.between(-0.05f, 0.05f), d.between(0.6f, 1.0f) * size.y, 0);
        twoSided(m, at - side, at + side, tip);
    });
    return toUnit(m, size);
}

// Standing water in the valleys of a watered half-field (20 m by 28 m): flat pools that the
// ridges break through.
Mesh puddles() {
    const glm::vec3 size{20, 1, 28};
    constexpr int kPools = 7, kEdge = 9;
    Dice dice(37);
    Mesh m;
    for (int p = 0; p < kPools; ++p) {
        const glm::vec3 c{dice.between(-7.5f, 7.5f), size.y / 2, dice.between(-11.0f, 11.0f)};
        const float r = dice.between(1.0f, 2.4f);
        glm::vec3 ring[kEdge];
        for (int i = 0; i < kEdge; ++i) {
            const glm::vec3 o = around(r * dice.between(0.7f, 1.0f), step(i, kEdge, 0));
            ring[i] = c + glm::vec3(o.x, 0, o.z * 1.7f);  // drawn out along the furrows
        }
        for (int i = 0; i < kEdge; ++i) tri(m, c, ring[(i + 1) % kEdge], ring[i]);
    }
    return toUnit(m, size);
}

// The ground: flat, with normals that lean a little in wide, slow waves, so the grass
// catches the sun unevenly. Laid out for a 700 m square (the ground's scale): the normals
// are stretched back by it so they still lean once scaled.
Mesh meadow() {
    constexpr int kCells = 24;
    constexpr float kSize = 700.0f;
    const auto lean = [](float x, float z) {
        const float a = std::sin(x * 0.041f + 1.3f * std::sin(z * 0.023f)) +
                        0.6f * std::sin(z * 0.057f + 0.8f * std::sin(x * 0.031f));
        const float b = std::cos(z * 0.037f + 1.1f * std::sin(x * 0.019f)) +
                        0.6f * std::cos(x * 0.053f - 0.7f * std::sin(z * 0.029f));
        const glm::vec3 world = glm::normalize(glm::vec3(0.16f * a, 1.0f, 0.16f * b));
        return glm::normalize(world * glm::vec3(kSize, 1.0f, kSize));
    };
    const auto at = [&](int i, int j) {
        const float u = static_cast<float>(i) / kCells - 0.5f,
                    v = static_cast<float>(j) / kCells - 0.5f;
        return MeshVertex{{u, 0, v}, lean(u * kSize, v * kSize), {u + 0.5f, v + 0.5f}};
    };
    Mesh m;
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            const MeshVertex a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            m.insert(m.end(), {a, d, c, a, c, b});
        }
    }
    return m;
}

// ---- crops: one patch of 8.5 m by 8 m each, in rows along z --------------------------------

constexpr float kPatchX = 8.5f, kPatchZ = 8.0f;
constexpr glm::vec3 kWheat{kPatchX, 1.15f, kPatchZ};
constexpr glm::vec3 kRice{kPatchX, 0.8f, kPatchZ};
constexpr glm::vec3 kCorn{kPatchX, 2.6f, kPatchZ};
constexpr glm::vec3 kSunflower{kPatchX, 2.2f, kPatchZ};
constexpr glm::vec3 kCotton{kPatchX, 1.2f, kPatchZ};

// Wheat clumps, narrow at the foot and spreading to the ears; the ears are a ragged crown on
// each clump (a second mesh, so the two take their own colours). Patches further off get a
// coarse build: each side of a clump one triangle, the crown of three spikes
// in place of four. Nearly all of a field's wheat is far from the eye, and a software
// renderer pays for it by the triangle.
Mesh wheat(bool ears, bool coarse = false) {
    Mesh m;
    rows(kWheat, 9, 9, 41, [&](glm::vec3 at, Dice& d) {
        const float h = d.between(0.78f, 0.95f), r = d.between(0.36f, 0.46f),
                    yaw = d.between(0.0f, 6.3f);
        if (ears) {
            // Three spikes spread a little wider, so the crowns hide as much as four do.
            cap(m, at + glm::vec3(0, h - 0.03f, 0), r * (coarse ? 1.2f : 1.08f),
                d.between(0.13f, 0.2f), coarse ? 6 : 8, yaw, 0.6f);
        } else if (coarse) {
            // Each side's upper triangle, from one corner of the foot: the foot keeps its width.
            const glm::vec3 top = at + glm::vec3(0, h, 0);
            for (int i = 0; i < 3; ++i)
                tri(m, at + around(0.1f, step(i, 3, yaw)), top + around(r, step(i, 3, yaw)),
                    top + around(r, step(i + 1, 3, yaw)));
        } else {
            column(m, at, h, 0.1f, r, 3, yaw);
        }
    });
    return toUnit(m, kWheat);
}

// Pixels of a patch's bounding radius (about 10 m) below which it is drawn coarse: some 30 m
// off, where a clump is a couple of dozen pixels across.
constexpr float kCoarseCropBelow = 200.0f;

// Rice tufts: broad blades fanning out of each hill; the water under them is the paddy's own.
Mesh rice() {
    Mesh m;
    rows(kRice, 9, 9, 53, [&](glm::vec3 at, Dice& d) {
        const float yaw = d.between(0.0f, 6.3f);
        for (int i = 0; i < 6; ++i) {
            const float t = step(i, 6, yaw);
            const glm::vec3 side = around(0.08f, t + glm::half_pi<float>());
            const glm::vec3 tip =
                at + around(d.between(0.2f, 0.34f), t) + glm::vec3(0, d.between(0.55f, 0.78f), 0);
            twoSided(m, at - side, at + side, tip);
        }
    });
    return toUnit(m, kRice);
}

// Corn: a tall stalk, broad drooping leaves and a tassel; the cobs are their own mesh.
Mesh corn(bool cobs) {
    Mesh m;
    rows(kCorn, 7, 8, 67, [&](glm::vec3 at, Dice& d) {
        const float h = d.between(2.15f, 2.45f), yaw = d.between(0.0f, 6.3f);
        if (cobs) {
            const float y = d.between(1.1f, 1.4f);
            spindle(m, poseAt(at + glm::vec3(0, y, 0) + around(0.1f, -yaw), yaw, -0.45f), 0.09f,
                    0.2f, 3);
            return;
        }
        column(m, at, h, 0.08f, 0.04f, 3, yaw);
        for (int i = 0; i < 4; ++i) {
            const float y = 0.5f + 0.42f * static_cast<float>(i) + d.between(-0.1f, 0.1f);
            leaf(m, at + glm::vec3(0, y, 0), d.between(0.7f, 0.9f), 0.14f, d.between(0.25f, 0.45f),
                 yaw + glm::pi<float>() * static_cast<float>(i) + d.between(-0.5f, 0.5f));
        }
        const glm::vec3 top = at + glm::vec3(0, h, 0);
        twoSided(m, top + glm::vec3(-0.1f, -0.05f, 0), top + glm::vec3(0.1f, -0.05f, 0),
                 top + glm::vec3(0, 0.18f, 0));
    });
    return toUnit(m, kCorn);
}

// Sunflowers: a stem with two leaves, a ragged yellow head facing the field's entry and
// nodding a little, and its dark heart just in front (three meshes, three colours).
enum class Sun { Stems, Heads, Hearts };

Mesh sunflower(Sun part) {
    Mesh m;
    rows(kSunflower, 5, 6, 79, [&](glm::vec3 at, Dice& d) {
        const float h = d.between(1.7f, 1.95f), yaw = d.between(0.0f, 6.3f);
        const glm::vec3 centre = at + glm::vec3(0, h + 0.05f, -0.06f);
        const float nod = d.between(0.2f, 0.45f);
        // The head's plane: right along x, up tipped towards -z by the nod.
        const glm::vec3 right{1, 0, 0}, up{0, std::cos(nod), std::sin(nod)};
        const glm::vec3 front = glm::cross(up, right);  // towards -z
        const auto ring = [&](glm::vec3 c, float r0, float r1, int n, bool both) {
            for (int i = 0; i < n; ++i) {
                const float t0 = step(i, n, 0), t1 = step(i + 1, n, 0);
                const float ra = (i % 2 == 0) ? r0 : r1, rb = (i % 2 == 0) ? r1 : r0;
                const glm::vec3 a = c + (right * std::cos(t0) + up * std::sin(t0)) * ra;
                const glm::vec3 b = c + (right * std::cos(t1) + up * std::sin(t1)) * rb;
                if (both) {
                    twoSided(m, c, a, b);
                } else {
                    tri(m, c, b, a);  // facing `front`
                }
            }
        };
        switch (part) {
            case Sun::Stems:
                column(m, at, h, 0.04f, 0.025f, 3, yaw);
                leaf(m, at + glm::vec3(0, h * 0.45f, 0), 0.45f, 0.12f, 0.15f, yaw);
                leaf(m, at + glm::vec3(0, h * 0.7f, 0), 0.4f, 0.11f, 0.12f, yaw + glm::pi<float>());
                break;
            case Sun::Heads:
                ring(centre, 0.36f, 0.27f, 12, true);
                break;
            case Sun::Hearts:
                ring(centre + front * 0.03f, 0.17f, 0.17f, 6, false);
                break;
        }
    });
    return toUnit(m, kSunflower);
}

// Cotton: a faceted bush on each hill and white bolls bursting out of its upper half.
Mesh cotton(bool bolls) {
    Mesh m;
    rows(kCotton, 7, 7, 97, [&](glm::vec3 at, Dice& d) {
        const float r = d.between(0.4f, 0.5f), h = d.between(0.85f, 1.05f);
        const glm::vec3 centre = at + glm::vec3(0, h * 0.5f, 0);
        const float yaw = d.between(0.0f, 6.3f);
        if (!bolls) {
            cap(m, centre, r, h * 0.5f, 5, yaw);
            cap(m, centre, r, -h * 0.5f, 5, yaw);
            return;
        }
        for (int i = 0; i < 6; ++i) {
            // On the bush's faces (a pentagon's sides lie at 0.81 of its corners), standing out.
            const float t = step(i, 6, yaw + 0.3f);
            const float up = (i == 0) ? 0.85f : d.between(0.15f, 0.6f);
            const float out = 0.81f * r * (1.0f - up) + 0.02f;
            const glm::vec3 p =
                centre + around(i == 0 ? 0.0f : out, t) + glm::vec3(0, h * 0.5f * up - 0.04f, 0);
            cap(m, p, 0.12f, 0.14f, 3, t);
        }
    });
    return toUnit(m, kCotton);
}

}  // namespace

const std::vector<FieldLook>& fieldLooks() {
    static const std::vector<FieldLook> looks{
        {"furrows", [] { return furrows(4, 4); }, {.ground = true}},
        {"shoots", [] { return shoots(4, 4); }, {}},
        {"puddles", puddles, {.ground = true}},
        {"meadow", meadow, {.ground = true, .groundDetail = true}},
        {"wheatstalks",
         [] { return wheat(false); },
         {.coarse = [] { return wheat(false, true); }, .coarseBelowPixels = kCoarseCropBelow}},
        {"wheatears",
         [] { return wheat(true); },
         {.coarse = [] { return wheat(true, true); }, .coarseBelowPixels = kCoarseCropBelow}},
        {"ricetufts", rice, {}},
        {"cornplants", [] { return corn(false); }, {}},
        {"corncobs", [] { return corn(true); }, {}},
        {"sunflowerstems", [] { return sunflower(Sun::Stems); }, {}},
        {"sunflowerheads", [] { return sunflower(Sun::Heads); }, {}},
        {"sunflowerhearts", [] { return sunflower(Sun::Hearts); }, {}},
        {"cottonbushes", [] { return cotton(false); }, {}},
        {"cottonbolls", [] { return cotton(true); }, {}},
        {"fieldfurrows", [] { return furrows(40, 56); }, {.ground = true}},
        {"fieldshoots", [] { return shoots(40, 56); }, {}},
    };
    return looks;
}

void addFieldLooks(eng::RenderSystem& render) {
    for (const FieldLook& l : fieldLooks()) render.addShape(l.name, l.build, l.look);
}

}  // namespace fd
