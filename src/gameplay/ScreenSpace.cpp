#include "gameplay/ScreenSpace.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Renderer.h"

namespace fd {

std::optional<ScreenBox> pictureBox(const eng::SceneObject& object, const Projection& project) {
    std::optional<ScreenBox> box;
    for (const auto* r : object.getComponentsInChildren<eng::Renderer>(false)) {
        if (!r->enabled()) continue;
        const glm::mat4 world = r->transform().worldMatrix();
        for (const eng::Shape& s : r->shapes) {
            glm::mat4 local = glm::translate(glm::mat4(1.0f), s.position) *
                              glm::mat4_cast(glm::quat(glm::radians(s.rotation))) *
                              glm::scale(glm::mat4(1.0f), s.scale);
            for (int corner = 0; corner < 8; ++corner) {
                glm::vec3 c{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                            corner & 4 ? 0.5f : -0.5f};
                auto p = project(glm::vec3(world * local * glm::vec4(c, 1.0f)));
                if (!p) continue;
                if (!box) box = ScreenBox{*p, *p};
                box->lo = glm::min(box->lo, *p);
                box->hi = glm::max(box->hi, *p);
            }
        }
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
