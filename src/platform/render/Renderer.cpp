#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace eng {

namespace {

constexpr std::array<std::pair<std::string_view, Primitive>, 5> kPrimitives{{
    {"box", Primitive::Box},
    {"cylinder", Primitive::Cylinder},
    {"sphere", Primitive::Sphere},
    {"cone", Primitive::Cone},
    {"plane", Primitive::Plane},
}};

std::string_view primitiveName(Primitive p) {
    for (auto& [name, prim] : kPrimitives)
        if (prim == p) return name;
    return "box";
}

bool primitiveFromName(std::string_view name, Primitive& out) {
    for (auto& [n, prim] : kPrimitives)
        if (n == name) {
            out = prim;
            return true;
        }
    return false;
}

}  // namespace

void Renderer::setMaterial(const Material& m) {
    if (materials.empty())
        materials.push_back(m);
    else
        materials[0] = m;
}

// Shapes travel as parallel lists, one entry per shape, so that scene data stays flat:
//   "shapes": ["box", "cylinder"], "positions": [[0,0.5,0], [0,1,0]], "scales": [...],
//   "rotations": [...], "shapeMaterials": [0, 1]
// Missing entries take the defaults (origin, no turn, unit size, material 0).
void Renderer::fields(FieldVisitor& v) {
    std::vector<std::string> kinds;
    std::vector<glm::vec3> positions, rotations, scales;
    std::vector<int> slots;
    for (const Shape& s : shapes) {
        kinds.emplace_back(primitiveName(s.primitive));
        positions.push_back(s.position);
        rotations.push_back(s.rotation);
        scales.push_back(s.scale);
        slots.push_back(s.material);
    }
    v.field("shapes", kinds);
    v.field("positions", positions);
    v.field("rotations", rotations);
    v.field("scales", scales);
    v.field("shapeMaterials", slots);
    v.field("materials", materials);
    v.field("shadow", shadow);
    v.field("color", color);

    size_t n =
        std::max({kinds.size(), positions.size(), rotations.size(), scales.size(), slots.size()});
    std::vector<Shape> out(n);
    for (size_t i = 0; i < n; ++i) {
        Shape& s = out[i];
        if (i < kinds.size() && !primitiveFromName(kinds[i], s.primitive))
            engine().log().error(
                "{}#Renderer.shapes: \"{}\" is not a shape (box, cylinder, sphere, cone, plane); "
                "drawing a box",
                object().path(), kinds[i]);
        if (i < positions.size()) s.position = positions[i];
        if (i < rotations.size()) s.rotation = rotations[i];
        if (i < scales.size()) s.scale = scales[i];
        if (i < slots.size()) s.material = slots[i];
    }
    shapes = std::move(out);
}

}  // namespace eng
