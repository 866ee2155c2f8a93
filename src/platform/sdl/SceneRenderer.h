#pragma once
// Draws the 3D part of a render list into the bound framebuffer: each camera in depth order
// with its viewport and clear colour, then lit meshes, ground trails, blob shadows, see-through
// meshes, particles and gizmo boxes.
#include <array>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/sdl/GlHandles.h"

namespace eng {

class TextureCache;

class SceneRenderer {
  public:
    // Needs a current GL context; false with a reason if the shaders do not build.
    bool init(std::string* why);

    // target is the bound framebuffer's size in pixels.
    void render(const RenderList& list, int targetWidth, int targetHeight, bool blobShadows,
                TextureCache& textures);

    // Meshes drawn by the last render, after culling (for the debug overlay and tests).
    int lastMeshesDrawn() const { return meshesDrawn_; }

  private:
    struct FlatVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct MeshBuffer {
        gl::VertexArray vao;
        gl::Buffer vbo;
        GLsizei count = 0;
    };

    void drawCamera(const RenderList& list, const DrawCamera& camera, int targetWidth,
                    int targetHeight, bool blobShadows, TextureCache& textures);
    void drawMeshes(const RenderList& list, const std::vector<size_t>& order,
                    const glm::mat4& viewProj, TextureCache& textures);
    void drawFlat(GLenum mode, const std::vector<FlatVertex>& vertices, const glm::mat4& viewProj,
                  float softFrom);
    void buildTrails(const RenderList& list);
    void buildShadows(const RenderList& list, const std::vector<size_t>& visible);
    void buildParticles(const RenderList& list, const glm::mat4& view);
    void buildGizmos(const RenderList& list);

    std::array<MeshBuffer, 5> meshes_;
    gl::Program litProgram_, flatProgram_;
    struct {
        GLint viewProj, world, normalMatrix, color, toLight, texture, useTexture;
    } lit_{};
    struct {
        GLint viewProj, softFrom;
    } flat_{};
    gl::VertexArray flatVao_;
    gl::Buffer flatVbo_;
    std::vector<glm::vec3> boxEdges_;

    // Scratch lists kept between frames so a frame allocates nothing once warmed up.
    std::vector<size_t> visible_, opaque_, translucent_;
    std::vector<FlatVertex> scratch_;
    int meshesDrawn_ = 0;
};

}  // namespace eng
