#pragma once
// A ground mesh cut in two round the eye: near it every triangle split into finer ones, so
// what varies across the ground can be worked out per corner there instead of per pixel; the
// rest as it is. The triangles of the rest that border the finer part take its points along
// their shared edge, so the two parts meet without T-junctions (no crack lets a pixel through).
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Mesh.h"

namespace eng {

class GroundSplit {
  public:
    // mesh: a triangle list whose neighbours share their corners exactly. pieces: how many
    // parts each edge of a triangle near the eye is split into.
    GroundSplit(std::vector<MeshVertex> mesh, int pieces);

    // Splits the triangles within `reach` of the eye (world units; a triangle already split
    // stays so a little further, so a slow drive does not rebuild every frame). False when
    // the parts are the same as before.
    bool update(const glm::mat4& world, glm::vec3 eye, float reach);

    // The finer triangles and the rest, in the mesh's own space, wound as the mesh is.
    const std::vector<MeshVertex>& fine() const { return fine_; }
    const std::vector<MeshVertex>& rest() const { return rest_; }

  private:
    void build();

    std::vector<MeshVertex> mesh_;
    int pieces_;
    // Per triangle: the triangle across each of its edges (-1 on the mesh's border).
    std::vector<std::array<int, 3>> across_;
    std::vector<char> near_, wasNear_;
    std::vector<MeshVertex> fine_, rest_;
    bool built_ = false;
};

}  // namespace eng
