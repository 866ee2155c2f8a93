#pragma once
// What an object looks like: one or more primitive shapes, each painted with a material
// from assets/materials.json. In scene data the shapes are a list of records:
//   "shapes": [{"shape": "box", "position": [0, 1, 0], "rotation": [0, 0, 0],
//               "scale": [1, 1, 1], "material": "soil"}]
// (rotation and scale may be left out).
#include <cstdint>
#include <vector>

#include "platform/Backend.h"
#include "platform/Component.h"

namespace eng {

struct MaterialDef;

struct Shape {
    Primitive primitive = Primitive::Box;
    glm::vec3 position{0.0f};  // local to the object
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 scale{1.0f};
    Material material;

    void fields(FieldVisitor& v);
};

class Renderer : public Component {
  public:
    std::vector<Shape> shapes;
    bool shadow = true;
    glm::vec4 color{1.0f};  // tint multiplied into every material (arrow sprites)

    // The renderer's own paint: the first shape's material.
    Material material() const { return shapes.empty() ? Material{} : shapes[0].material; }
    // Repaints every shape that wears the first shape's material (a new skin keeps the tyres).
    void setMaterial(const Material& m);
    // Repaints every shape.
    void paintAll(const Material& m);

    void fields(FieldVisitor& v) override;

  private:
    friend class RenderSystem;
    // What the render pass worked out for each shape, kept while the shape stays as it was:
    // its material's definition and its matrix within the object (display space; the
    // identity, which a fresh entry holds, is its own mirror image).
    struct DrawCache {
        std::string material;
        const MaterialDef* def = nullptr;
        glm::vec3 position{0.0f}, rotation{0.0f}, scale{1.0f};
        glm::mat4 local{1.0f};  // in display space
        // The shape's world matrix (display space) and the object's world stamp it came from.
        std::uint64_t worldStamp = 0;
        glm::mat4 world{1.0f};
    };
    std::vector<DrawCache> drawCache_;
    bool reportedNoShapes_ = false;
};

}  // namespace eng
