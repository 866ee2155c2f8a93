#include "gameplay/ScreenSpace.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Renderer.h"

namespace fd {

bool ScreenBox::overlapsRounded(const ScreenBox& o, float radius) const {
    if (!overlaps(o)) return false;
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(hi.x - lo.x, hi.y - lo.y));
    if (radius <= 0) return true;
    // Round corners: o must come within `radius` of the box shrunk by it.
    glm::vec2 in0 = lo + radius, in1 = hi - radius;
    glm::vec2 gap = glm::max(glm::vec2(0.0f), glm::max(in0 - o.hi, o.lo - in1));
    return glm::dot(gap, gap) < radius * radius;
}

namespace {

// Points on a unit shape's outline, enough for its picture: a round one by its rims, so its
// box on screen is not a cube's.
const std::vector<glm::vec3>& outline(eng::Primitive p) {
    auto rim = [](std::vector<glm::vec3>& out, float y) {
        for (int i = 0; i < 12; ++i) {
            float a = glm::radians(30.0f * static_cast<float>(i));
            out.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a)});
        }
    };
    static const std::vector<glm::vec3> box = [] {
        std::vector<glm::vec3> out;
        for (int c = 0; c < 8; ++c)
            out.push_back({c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f});
        return out;
    }();
    static const std::vector<glm::vec3> cone = [&] {
        std::vector<glm::vec3> out{{0.0f, 0.5f, 0.0f}};
        rim(out, -0.5f);
        return out;
    }();
    static const std::vector<glm::vec3> cylinder = [&] {
        std::vector<glm::vec3> out;
        rim(out, -0.5f);
        rim(out, 0.5f);
        return out;
    }();
    static const std::vector<glm::vec3> sphere = [] {
        std::vector<glm::vec3> out;
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y)
                for (int z = -1; z <= 1; ++z)
                    if (x || y || z) out.push_back(0.5f * glm::normalize(glm::vec3(x, y, z)));
        return out;
    }();
    switch (p) {
        case eng::Primitive::Cone:
            return cone;
        case eng::Primitive::Cylinder:
            return cylinder;
        case eng::Primitive::Sphere:
            return sphere;
        default:
            return box;
    }
}

}  // namespace

namespace {

// Where a shape's outline points are on its object, and from there in the world. Kept in
// two steps so that an object that moves keeps the first.
void outlineOnObject(const eng::Shape& s, std::vector<glm::vec3>& out) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), s.position) *
                  glm::mat4_cast(glm::quat(glm::radians(s.rotation))) *
                  glm::scale(glm::mat4(1.0f), s.scale);
    for (const glm::vec3& c : outline(s.primitive))
        out.push_back(glm::vec3(m * glm::vec4(c, 1.0f)));
}

void toWorld(const glm::mat4& world, const std::vector<glm::vec3>& on,
             std::vector<glm::vec3>& out) {
    out.clear();
    for (const glm::vec3& p : on) out.push_back(glm::vec3(world * glm::vec4(p, 1.0f)));
}

void grow(std::optional<ScreenBox>& box, const std::vector<glm::vec3>& points,
          const Projection& project) {
    for (const glm::vec3& w : points) {
        auto p = project(w);
        if (!p) continue;
        if (!box) box = ScreenBox{*p, *p};
        box->lo = glm::min(box->lo, *p);
        box->hi = glm::max(box->hi, *p);
    }
}

bool samePose(const eng::Shape& a, const eng::Shape& b) {
    return a.primitive == b.primitive && a.position == b.position && a.rotation == b.rotation &&
           a.scale == b.scale;
}

}  // namespace

std::optional<ScreenBox> pictureBox(const eng::SceneObject& object, const Projection& project) {
    std::optional<ScreenBox> box;
    std::vector<glm::vec3> points;
    for (const auto* r : object.getComponentsInChildren<eng::Renderer>(false)) {
        if (!r->enabled()) continue;
        const glm::mat4 world = r->transform().worldMatrix();
        std::vector<glm::vec3> on;
        for (const eng::Shape& s : r->shapes) outlineOnObject(s, on);
        toWorld(world, on, points);
        grow(box, points, project);
    }
    return box;
}

std::optional<ScreenBox> PictureBoxes::box(const eng::SceneObject& object,
                                           const Projection& project) {
    // Entries are only ever compared, never followed: one left by a renderer since destroyed
    // holds the points of the pose it was kept with, whoever has that address now.
    if (kept_.size() > kMostKept) kept_.clear();
    std::optional<ScreenBox> box;
    for (const auto* r : object.getComponentsInChildren<eng::Renderer>(false)) {
        if (!r->enabled()) continue;
        const glm::mat4 world = r->transform().worldMatrix();
        Kept& k = kept_[r];
        bool sameShapes = k.fresh && k.shapes.size() == r->shapes.size();
        for (size_t i = 0; sameShapes && i < r->shapes.size(); ++i)
            sameShapes = samePose(k.shapes[i], r->shapes[i]);
        if (!sameShapes) {
            k.fresh = true;
            k.shapes.assign(r->shapes.begin(), r->shapes.end());
            k.onObject.clear();
            for (const eng::Shape& s : r->shapes) outlineOnObject(s, k.onObject);
        }
        if (!sameShapes || k.world != world) {
            k.world = world;
            toWorld(world, k.onObject, k.points);
        }
        grow(box, k.points, project);
    }
    return box;
}

// The nearest free point lies where `want` is, or on an edge of a box or of the area, level
// with `want` or at a corner: trying every such x against every such y finds it.
glm::vec2 nearestFree(glm::vec2 want, const ScreenBox& area, const std::vector<ScreenBox>& blocked) {
    const glm::vec2 lo = area.lo, hi = glm::max(area.lo, area.hi);
    want = glm::clamp(want, lo, hi);
    std::vector<float> xs{want.x, lo.x, hi.x}, ys{want.y, lo.y, hi.y};
    for (const ScreenBox& b : blocked) {
        for (float x : {b.lo.x, b.hi.x})
            if (x >= lo.x && x <= hi.x) xs.push_back(x);
        for (float y : {b.lo.y, b.hi.y})
            if (y >= lo.y && y <= hi.y) ys.push_back(y);
    }
    auto free = [&](glm::vec2 p) {
        for (const ScreenBox& b : blocked)
            if (p.x > b.lo.x && p.x < b.hi.x && p.y > b.lo.y && p.y < b.hi.y) return false;
        return true;
    };
    glm::vec2 best = want;
    float bestDistance = -1;
    for (float x : xs)
        for (float y : ys) {
            glm::vec2 p{x, y};
            float d = glm::dot(p - want, p - want);
            if (bestDistance >= 0 && d >= bestDistance) continue;
            if (!free(p)) continue;
            best = p;
            bestDistance = d;
        }
    return best;
}

}  // namespace fd
