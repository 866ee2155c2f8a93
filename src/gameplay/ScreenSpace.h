#pragma once
// Screen geometry for the HUD cues that sit beside things in the world: a box in pixels
// (y down), the box a world object covers in the picture, and the nearest free spot.
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/render/Renderer.h"

namespace fd {

struct ScreenBox {
    glm::vec2 lo{0.0f}, hi{0.0f};  // pixels, y down
    bool overlaps(const ScreenBox& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
    ScreenBox grown(glm::vec2 by) const { return {lo - by, hi + by}; }
    // Whether o overlaps this box with its corners rounded by `radius` (a round badge).
    bool overlapsRounded(const ScreenBox& o, float radius) const;
};

// Projects a world point to pixels, or nothing when it is behind the camera.
using Projection = std::function<std::optional<glm::vec2>(const glm::vec3&)>;

// The box round every shape the object and its shown children draw, as the picture shows
// them; nothing when none is in front of the camera.
std::optional<ScreenBox> pictureBox(const eng::SceneObject& object, const Projection& project);

// The same boxes, for a caller that asks for the same objects every frame: the outline
// points of a renderer whose shapes are as they were are kept, on the object and, while it
// keeps its place, in the world too.
class PictureBoxes {
  public:
    std::optional<ScreenBox> box(const eng::SceneObject& object, const Projection& project);

  private:
    struct Kept {
        bool fresh = false;
        std::vector<eng::Shape> shapes;
        std::vector<glm::vec3> onObject;  // the shapes' outline points, on the object
        glm::mat4 world{0.0f};
        std::vector<glm::vec3> points;  // the same in the world
    };
    static constexpr size_t kMostKept = 1024;  // a scene's worth of vehicles and machines
    std::unordered_map<const eng::Renderer*, Kept> kept_;
};

// The point nearest `want` inside `area` that lies in none of `blocked` (open boxes: their
// edges are free), or `want` clamped into `area` when there is none.
glm::vec2 nearestFree(glm::vec2 want, const ScreenBox& area, const std::vector<ScreenBox>& blocked);

}  // namespace fd
