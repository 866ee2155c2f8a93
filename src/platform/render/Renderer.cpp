#include "platform/render/Renderer.h"

#include <array>
#include <string_view>

namespace eng {

namespace {

// In the order of Primitive.
constexpr std::array<std::string_view, kPrimitiveCount> kPrimitiveNames{
    "box", "cylinder", "sphere", "cone", "plane", "wheel", "roundbox", "reel", "fence", "canopy",
    "hill",
    // field looks
    "furrows", "shoots", "puddles", "meadow", "wheatstalks", "wheatears", "ricetufts", "cornplants",
    "corncobs", "sunflowerstems", "sunflowerheads", "sunflowerhearts", "cottonbushes",
    "cottonbolls", "fieldfurrows", "fieldshoots"};

}  // namespace

void Shape::fields(FieldVisitor& v) {
    v.required("shape");
    v.required("position");
    v.required("material");
    v.choiceField("shape", primitive, kPrimitiveNames);
    v.field("position", position);
    v.field("rotation", rotation);
    v.field("scale", scale);
    v.field("material", material);
}

void Renderer::setMaterial(const Material& m) {
    if (shapes.empty()) return;
    const Material old = shapes[0].material;
    for (Shape& s : shapes)
        if (s.material == old) s.material = m;
}

void Renderer::paintAll(const Material& m) {
    for (Shape& s : shapes) s.material = m;
}

void Renderer::fields(FieldVisitor& v) {
    v.field("shapes", shapes);
    v.field("shadow", shadow);
    v.field("color", color);
}

}  // namespace eng
