#pragma once
// Built meshes of what the fields show: ploughed furrows, young shoots, puddles, the meadow and
// the standing crops. Each is one tile or patch, so a whole field draws as a few instanced
// shapes; vertex counts stay small enough for a phone.
#include <vector>

#include "platform/sdl/PrimitiveMeshes.h"

namespace eng {

// The mesh of a field look (Primitive::Furrows and after); empty for any other shape.
std::vector<MeshVertex> buildFieldMesh(Primitive primitive);

}  // namespace eng
