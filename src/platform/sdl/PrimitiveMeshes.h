#pragma once
// CPU geometry of the unit shapes listed in Backend.h, built once and uploaded by the renderer.
#include <glm/glm.hpp>
#include <vector>

#include "platform/Backend.h"
#include "platform/render/Mesh.h"

namespace eng {

// Triangle list, counter-clockwise seen from outside, normals of unit length pointing out;
// empty for a shape that is not built in.
std::vector<MeshVertex> buildPrimitive(Primitive primitive);

// A cheaper mesh of the same shape for where it shows small, and below how many pixels of
// bounding radius on screen it stands in; empty and 0 for a shape without one.
std::vector<MeshVertex> buildCoarsePrimitive(Primitive primitive);
float coarseBelowPixels(Primitive primitive);

// Twelve edges of the unit box as line pairs, for gizmos.
std::vector<glm::vec3> buildBoxEdges();

}  // namespace eng
