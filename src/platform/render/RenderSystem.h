#pragma once
// Turns the scene's renderers, cameras, particles and trails into the render list, and
// advances particles and trails once a frame (after the cameras follow).
//
// The engine's axes are left-handed as the scene data is written (x right, y up, z forward);
// GL's are right-handed. The render list is therefore in display space, the world mirrored
// in x: a mesh's world matrix W goes out as M W M with M = diag(-1, 1, 1), which keeps the
// triangles front-facing and puts the camera's right on the screen's right. Systems that run
// before this one write world space into the list and it converts them with the rest;
// systems after it use toDisplay().
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/Backend.h"
#include "platform/System.h"

namespace eng {

class Engine;
class Camera;
class ParticleObject;
class TrailEmitter;
class Renderer;

struct MaterialDef {
    glm::vec4 color{1.0f};
    std::string texture;
};

class RenderSystem : public System {
  public:
    explicit RenderSystem(Engine& engine);
    void beforeDestroys(float dt) override;
    void collectRender(RenderList& out) override;

    // Materials from assets/materials.json, read on first use (the scene loader checks
    // names, perhaps from its worker thread); an unknown name draws magenta (reported once).
    const MaterialDef& material(const std::string& name) const;
    bool hasMaterial(const std::string& name) const;
    size_t materialCount() const;

    // Adds a shape that scene data may name after the built-in ones and hands its mesh to the
    // backend; done before any scene loads. Returns the shape's id.
    Primitive addShape(std::string name, const MeshBuilder& build, ShapeLook look = {});
    // Every shape name scene data may give, by id.
    const std::vector<std::string>& shapeNames() const { return shapeNames_; }

    // The camera tagged "MainCamera", else the first enabled camera; null when none.
    Camera* mainCamera() const;

    // World space to the render list's display space.
    static glm::mat4 toDisplay(const glm::mat4& world);
    static glm::vec3 toDisplay(const glm::vec3& world);

  private:
    static void advance(ParticleObject& p, float dt);
    static void advance(TrailEmitter& e);
    void collectRenderer(Renderer& r, std::uint64_t pass, RenderList& out);
    void loadMaterials() const;
    void reportOnce(const std::string& key, const std::string& line) const;

    Engine& engine_;
    std::vector<std::string> shapeNames_;
    mutable std::mutex materialsMutex_, reportMutex_;
    mutable bool materialsLoaded_ = false;
    mutable std::map<std::string, MaterialDef> materials_;
    mutable std::set<std::string> reported_;
    size_t lastMeshes_ = 0;  // meshes of the last frame, to size the next list
};

}  // namespace eng
