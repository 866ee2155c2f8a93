#pragma once
// The geometry of a shape as the renderer uploads it, and how it treats a shape the game adds.
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace eng {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangle list in the unit box, counter-clockwise seen from outside, normals of unit length.
using MeshBuilder = std::function<std::vector<MeshVertex>()>;

struct ShapeLook {
    // A large flat surface under everything else: lit per vertex at every level and drawn
    // after what stands on it.
    bool ground = false;
    // The ground that carries the faint patches; drawn last of the ground.
    bool groundDetail = false;
    // A cheaper mesh of the same shape for where it shows small, and below how many pixels of
    // bounding radius on screen it stands in for the full one; none when empty.
    MeshBuilder coarse{};
    float coarseBelowPixels = 0;
};

}  // namespace eng
