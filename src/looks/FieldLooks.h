#pragma once
// Built meshes of what the fields show: ploughed furrows, young shoots, puddles, the meadow and
// the standing crops. Each is one tile or patch, so a whole field draws as a few instanced
// shapes; vertex counts stay small enough for a phone. The game adds them to the renderer's
// shapes at start-up, so scene data names them like the built-in ones ("wheatstalks").
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"

namespace fd {

struct FieldLook {
    const char* name;  // as scene data gives it
    eng::MeshBuilder build;
    eng::ShapeLook look;
};

// Every field look, in the order they are added.
const std::vector<FieldLook>& fieldLooks();

// Adds them all; before any scene loads.
void addFieldLooks(eng::RenderSystem& render);

}  // namespace fd
