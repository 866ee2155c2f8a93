#pragma once
// What an object looks like: one or more primitive shapes, each painted with one entry of
// the renderer's material array. Changing materials[i] repaints every shape that uses i.
#include <vector>

#include "platform/Backend.h"
#include "platform/Component.h"

namespace eng {

struct Shape {
    Primitive primitive = Primitive::Box;
    glm::vec3 position{0.0f};  // local to the object
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 scale{1.0f};
    int material = 0;
};

class Renderer : public Component {
  public:
    std::vector<Shape> shapes;
    std::vector<Material> materials;  // names from assets/materials.json
    bool shadow = true;
    glm::vec4 color{1.0f};  // tint multiplied into every material (arrow sprites)

    Material material() const { return materials.empty() ? Material{} : materials[0]; }
    void setMaterial(const Material& m);  // materials[0]

    void fields(FieldVisitor& v) override;
};

}  // namespace eng
