#pragma once
// Turns the scene's renderers, cameras, particles and trails into the render list, and
// advances particles and trails once a frame (after the cameras follow).
#include <map>
#include <string>

#include "platform/System.h"

namespace eng {

class Engine;

struct MaterialDef {
    glm::vec4 color{1.0f};
    std::string texture;
};

class RenderSystem : public System {
public:
    explicit RenderSystem(Engine& engine);
    void beforeDestroys(float dt) override;
    void collectRender(RenderList& out) override;

    // Materials from assets/materials.json; an unknown name draws magenta.
    const MaterialDef& material(const std::string& name) const;
    bool hasMaterial(const std::string& name) const { return materials_.count(name) > 0; }

private:
    Engine& engine_;
    std::map<std::string, MaterialDef> materials_;
};

}  // namespace eng
