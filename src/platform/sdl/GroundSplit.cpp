#include "platform/sdl/GroundSplit.h"

#include <algorithm>
#include <map>
#include <utility>

namespace eng {
namespace {

bool before(const glm::vec3& a, const glm::vec3& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

MeshVertex lerp(const MeshVertex& a, const MeshVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.normal + (b.normal - a.normal) * t,
            a.uv + (b.uv - a.uv) * t};
}

// Point k of n along the edge from a to b. Worked out from the same end whichever way the
// edge is walked, so the two triangles on either side get the very same floats.
MeshVertex edgePoint(const MeshVertex& a, const MeshVertex& b, int k, int n) {
    if (k == 0) return a;
    if (k == n) return b;
    if (before(b.position, a.position))
        return lerp(b, a, static_cast<float>(n - k) / static_cast<float>(n));
    return lerp(a, b, static_cast<float>(k) / static_cast<float>(n));
}

// How much further than its reach a split triangle stays split.
constexpr float kKeep = 0.2f;

}  // namespace

GroundSplit::GroundSplit(std::vector<MeshVertex> mesh, int pieces)
    : mesh_(std::move(mesh)), pieces_(std::max(pieces, 1)) {
    mesh_.resize(mesh_.size() / 3 * 3);
    const int triangles = static_cast<int>(mesh_.size() / 3);
    across_.assign(static_cast<size_t>(triangles), {-1, -1, -1});
    near_.assign(static_cast<size_t>(triangles), 0);
    using Key = std::array<float, 6>;
    std::map<Key, std::pair<int, int>> open;  // an edge seen once: its triangle and edge
    for (int t = 0; t < triangles; ++t) {
        for (int e = 0; e < 3; ++e) {
            glm::vec3 a = mesh_[static_cast<size_t>(t * 3 + e)].position;
            glm::vec3 b = mesh_[static_cast<size_t>(t * 3 + (e + 1) % 3)].position;
            if (before(b, a)) std::swap(a, b);
            const Key key{a.x, a.y, a.z, b.x, b.y, b.z};
            const auto found = open.find(key);
            if (found == open.end()) {
                open.emplace(key, std::make_pair(t, e));
                continue;
            }
            const auto [other, otherEdge] = found->second;
            across_[static_cast<size_t>(t)][static_cast<size_t>(e)] = other;
            across_[static_cast<size_t>(other)][static_cast<size_t>(otherEdge)] = t;
            open.erase(found);
        }
    }
}

bool GroundSplit::update(const glm::mat4& world, glm::vec3 eye, float reach) {
    wasNear_.swap(near_);
    const size_t triangles = across_.size();
    near_.assign(triangles, 0);
    for (size_t t = 0; t < triangles; ++t) {
        glm::vec3 w[3];
        for (size_t k = 0; k < 3; ++k)
            w[k] = glm::vec3(world * glm::vec4(mesh_[t * 3 + k].position, 1));
        const glm::vec3 centre = (w[0] + w[1] + w[2]) / 3.0f;
        const float size = std::max({glm::distance(centre, w[0]), glm::distance(centre, w[1]),
                                     glm::distance(centre, w[2])});
        const float distance = glm::distance(centre, eye) - size;
        near_[t] = distance < (wasNear_[t] ? reach * (1 + kKeep) : reach);
    }
    // A triangle of the rest may border the finer part along one edge only, which its fan
    // then follows; one with two or more such edges joins the finer part.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t t = 0; t < triangles; ++t) {
            if (near_[t]) continue;
            int borders = 0;
            for (int other : across_[t]) borders += other >= 0 && near_[static_cast<size_t>(other)];
            if (borders >= 2) {
                near_[t] = 1;
                grew = true;
            }
        }
    }
    if (built_ && near_ == wasNear_) return false;
    build();
    return true;
}

void GroundSplit::build() {
    built_ = true;
    fine_.clear();
    rest_.clear();
    const int n = pieces_;
    std::vector<MeshVertex> lattice;
    for (size_t t = 0; t < across_.size(); ++t) {
        const MeshVertex* v = &mesh_[t * 3];
        if (near_[t]) {
            // Points (a, b) = v0 + a/n of the way to v1 + b/n of the way to v2, row by row.
            lattice.clear();
            for (int b = 0; b <= n; ++b) {
                for (int a = 0; a + b <= n; ++a) {
                    if (b == 0) {
                        lattice.push_back(edgePoint(v[0], v[1], a, n));
                    } else if (a == 0) {
                        lattice.push_back(edgePoint(v[0], v[2], b, n));
                    } else if (a + b == n) {
                        lattice.push_back(edgePoint(v[1], v[2], b, n));
                    } else {
                        const float fa = static_cast<float>(a) / static_cast<float>(n),
                                    fb = static_cast<float>(b) / static_cast<float>(n);
                        const MeshVertex& o = v[0];
                        lattice.push_back({o.position + (v[1].position - o.position) * fa +
                                               (v[2].position - o.position) * fb,
                                           o.normal + (v[1].normal - o.normal) * fa +
                                               (v[2].normal - o.normal) * fb,
                                           o.uv + (v[1].uv - o.uv) * fa + (v[2].uv - o.uv) * fb});
                    }
                }
            }
            // Row b starts after the rows below it, each one point shorter.
            const auto at = [n](int a, int b) {
                return static_cast<size_t>(b * (n + 1) - b * (b - 1) / 2 + a);
            };
            for (int b = 0; b < n; ++b) {
                for (int a = 0; a + b < n; ++a) {
                    fine_.insert(fine_.end(),
                                 {lattice[at(a, b)], lattice[at(a + 1, b)], lattice[at(a, b + 1)]});
                    if (a + b + 1 < n)
                        fine_.insert(fine_.end(), {lattice[at(a + 1, b)], lattice[at(a + 1, b + 1)],
                                                   lattice[at(a, b + 1)]});
                }
            }
            continue;
        }
        int edge = -1;
        for (int e = 0; e < 3; ++e) {
            const int other = across_[t][static_cast<size_t>(e)];
            if (other >= 0 && near_[static_cast<size_t>(other)]) edge = e;
        }
        if (edge < 0) {
            rest_.insert(rest_.end(), v, v + 3);
            continue;
        }
        // A fan from the far corner to the finer part's points along the shared edge.
        const MeshVertex& from = v[edge];
        const MeshVertex& to = v[(edge + 1) % 3];
        const MeshVertex& far = v[(edge + 2) % 3];
        for (int k = 0; k < n; ++k)
            rest_.insert(rest_.end(),
                         {edgePoint(from, to, k, n), edgePoint(from, to, k + 1, n), far});
    }
}

}  // namespace eng
