/*
 * Passes a renderer's scene data through a field visitor and repaints its shapes, either those
 * sharing the first shape's material or the whole list.
 */
#include "platform/render/Renderer.h"

namespace eng {

void Shape::fields(FieldVisitor& v) {
    v.required("shape");
    v.required("position");
    v.required("material");
    int shape = static_cast<int>(primitive);
    v.shapeField("shape", shape);
    primitive = static_cast<Primitive>(shape);
    v.field("position", position);
    v.field("rotation", rotation);
    v.field("scale", scale);
    v.field("material", material);
}

void Renderer::setMaterial(const Material& m) {
    if (shapes.empty()) return;
    // A copy, because the loop repaints shapes[0] first; a reference would then hold the new
    // material and later shapes would stop matching.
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
