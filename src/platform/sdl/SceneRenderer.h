#pragma once
// Draws the 3D part of a render list into the bound framebuffer: each camera in depth order
// with its viewport and clear colour, then lit meshes, the sky where nothing covers it, ground
// trails, blob shadows, see-through meshes, particles and gizmo boxes. Light is one sun with
// a sky/ground ambient term and distance fog into the horizon haze.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/sdl/GlHandles.h"
#include "platform/sdl/GroundSplit.h"
#include "platform/sdl/PassTimer.h"
#include "platform/sdl/ShadowMap.h"
#include "platform/sdl/SkyBackdrop.h"

namespace eng {

class TextureCache;

// Soft ellipses under things (cheap), or depth from the sun (the top quality level).
enum class ShadowStyle { Blobs, Map };

class SceneRenderer {
  public:
    // Needs a current GL context; false with a reason if the shaders do not build.
    bool init(std::string* why);

    // Builds now the programs a level at these settings draws, so a level's first frame does
    // not compile them in the middle of its own work (see SdlBackend::render).
    void prepare(bool groundDetail, ShadowStyle shadows);

    // target is the bound framebuffer's size in pixels.
    void render(const RenderList& list, int targetWidth, int targetHeight, ShadowStyle shadows,
                TextureCache& textures);

    // Faint patches across the ground; off at the lowest level, where every pixel counts.
    void setGroundDetail(bool on) { groundDetail_ = on; }
    // Light worked out per vertex, where there is no shadow map to look up per pixel. The
    // ground is lit per vertex at every level; with a shadow map its shadows are laid over it.
    void setVertexLighting(bool on) { vertexLighting_ = on; }

    // Books the passes' times when profiling; may be null.
    void setPassTimer(PassTimer* timer) { timer_ = timer; }

    // Uploads a shape's mesh under its id; the built-in ones come with init.
    void defineShape(Primitive shape, const std::vector<MeshVertex>& vertices, ShapeLook look);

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

    struct CameraLight {
        glm::mat4 viewProj;
        glm::vec3 eye, toSun;
        SkyColors sky;
        const glm::mat4* shadowMatrix;  // null without a shadow map
    };

    // How far down the sky must reach, and whether the sky and the ground then cover every
    // pixel of the camera's view (so it need not clear its colour).
    struct SkyFloor {
        float sine = SkyBackdrop::kDeepestFloor;
        bool covered = false;
    };
    SkyFloor skyFloor(const RenderList& list, const DrawCamera& camera) const;
    void drawCamera(const RenderList& list, const DrawCamera& camera, int targetWidth,
                    int targetHeight, ShadowStyle shadows, GLuint framebuffer,
                    TextureCache& textures);
    bool drawShadowMap(const RenderList& list, const glm::mat4& lightViewProj);
    void drawMeshes(const RenderList& list, const std::vector<size_t>& order,
                    const CameraLight& light, TextureCache& textures);
    // Fills the instance buffer from the meshes in order, one run per stretch of the same
    // shape, texture and handedness, and uploads it.
    void buildRuns(const RenderList& list, const std::vector<size_t>& order,
                   TextureCache* textures);
    // Without a light: the shadow pass, whose program is bound already. With one: each run
    // with the lit program variant it needs.
    void drawRuns(const CameraLight* light);
    // The shadow map's shadows over the ground runs built last, where casters throw them.
    void drawGroundShadows(const RenderList& list, const CameraLight& light, int viewX, int viewY,
                           int viewW, int viewH);
    // A few boxes on screen (in the viewport, apart from each other) that the casters'
    // shadows on the ground can reach.
    void shadowReach(const RenderList& list, const CameraLight& light, int viewW, int viewH,
                     std::vector<glm::ivec4>* boxes) const;
    // Binds the lit variant (kTextured | kGroundDetail | kShadowed | kVertexLit) and sets its
    // uniforms; builds it on first use. Falls back to fewer features if it does not build.
    void useLit(int variant, const CameraLight& light);
    void drawFlat(GLenum mode, const std::vector<FlatVertex>& vertices, const CameraLight& light,
                  float softFrom);
    void buildTrails(const RenderList& list);
    void buildShadows(const RenderList& list, const std::vector<size_t>& visible);
    void buildParticles(const RenderList& list, const glm::mat4& view);
    void buildGizmos(const RenderList& list);

    // Large flat surfaces under everything else: lit per vertex at every level and drawn after
    // what stands on them, so the depth test spares their hidden pixels. The detailed ground
    // (the meadow) goes last.
    bool defined(Primitive p) const;  // a shape nobody defined draws nothing
    bool isGround(Primitive p) const;
    bool isDetailGround(Primitive p) const;

    // A rect of the viewport (x, y, w, h in pixels, GL's y up) that an opaque ground plane
    // lying over the detailed ground covers whole, so the detailed ground need not be drawn
    // there: every pixel it fills under a field is hidden, and hidden pixels cost about what
    // drawn ones do. w == 0: none.
    glm::ivec4 groundHole(const RenderList& list, const glm::mat4& viewProj, glm::vec3 eye,
                          int viewW, int viewH) const;
    glm::ivec4 groundHole_{0};
    // A ground plane that other planes lying on it hide in part (a field's soil under its
    // pieces) is drawn as the strips they leave bare. By mesh of the list: the first and the
    // count of its strips in pieces_ (empty list: none is split).
    void splitCoveredGround(const RenderList& list, glm::vec3 eye);
    std::vector<glm::uvec2> pieceOf_;
    std::vector<glm::mat4> pieces_;
    std::vector<glm::vec4> covers_;  // scratch: lo.x, lo.y, hi.x, hi.y in a plane's unit square
    std::vector<float> edgesX_, edgesZ_;
    std::vector<char> cells_;
    glm::ivec4 viewport_{0};

    std::vector<MeshBuffer> meshes_;  // by shape id
    // Cheaper meshes of some shapes, drawn where one shows smaller than its threshold (in
    // pixels of bounding radius); by shape id, empty where there is none.
    std::vector<MeshBuffer> coarse_;
    std::vector<float> coarseBelow_;
    void uploadMesh(MeshBuffer& mesh, const std::vector<MeshVertex>& vertices);
    const MeshBuffer& meshOf(int primitive, bool coarse) const {
        return coarse ? coarse_[static_cast<size_t>(primitive)]
                      : meshes_[static_cast<size_t>(primitive)];
    }
    std::vector<ShapeLook> looks_;
    std::vector<float> tops_;  // by shape id: the mesh's highest point in its unit box
    // The detailed ground split finer round the eye, where its patches are worked out per
    // corner (filling those pixels costs what plain ground does); by shape id.
    struct SplitGround {
        std::optional<GroundSplit> split;
        MeshBuffer fine, rest;
    };
    std::vector<SplitGround> split_;
    // The list's mesh drawn split this frame (npos: none).
    size_t splitMesh_ = static_cast<size_t>(-1);
    void updateSplit(const RenderList& list, glm::vec3 eye);
    static constexpr int kTextured = 1, kGroundDetail = 2, kShadowed = 4, kVertexLit = 8,
                         kCornerDetail = 16;
    struct LitProgram {
        gl::Program program;
        bool tried = false;
        GLint viewProj, toLight, texture, sun, skyLight, groundLight, fogColor, eye, fog, shadowMap,
            shadowMatrix;
    };
    bool buildLit(int variant, std::string* log);
    // Builds the ground-shadow program on first call; false if it does not build.
    bool groundShadowReady();
    std::array<LitProgram, 32> lit_{};
    gl::Program flatProgram_;
    struct {
        gl::Program program;
        bool tried = false;
        GLint viewProj, shadowMatrix, toLight, sun, skyLight, groundLight, shadowMap;
    } groundShadow_{};
    bool groundDetail_ = true;
    bool vertexLighting_ = false;
    struct {
        GLint viewProj, softFrom, eye, fog;
    } flat_{};
    SkyBackdrop sky_;
    ShadowMap shadowMap_;
    glm::mat4 shadowMatrix_{1.0f};
    gl::VertexArray flatVao_;
    gl::Buffer flatVbo_;
    std::vector<glm::vec3> boxEdges_;

    // Scratch lists kept between frames so a frame allocates nothing once warmed up.
    struct Instance {
        glm::mat4 world;
        glm::mat3 normalMatrix;
        glm::vec4 color;
    };
    struct Run {
        size_t first, count;
        int primitive;
        GLuint texture;
        bool mirrored;
        bool outOfShadow;  // beyond the shadow map: lit per vertex
        bool coarse;
        bool split;  // the detailed ground in its two parts
    };
    // Points the instance attributes at the run's stretch of the buffer.
    void bindRun(const Run& run, const MeshBuffer& mesh);
    void drawRun(const Run& run, const MeshBuffer& mesh);
    void markRun(const Run& run, const char* part);
    gl::Buffer instanceVbo_;
    std::vector<Instance> instances_;
    std::vector<Run> runs_;
    std::vector<size_t> cameraOrder_, visible_, opaque_, ground_, translucent_, casters_;
    std::vector<FlatVertex> scratch_;
    // Per mesh of the list: inside the shadow map's reach (empty without a map).
    std::vector<char> inShadowReach_;
    // Per mesh of the list: drawn with its coarse mesh (empty: none is).
    std::vector<char> drawCoarse_;
    std::vector<glm::ivec4> shadowBoxes_;
    int meshesDrawn_ = 0;
    PassTimer* timer_ = nullptr;
    void mark(const char* pass) {
        if (timer_) timer_->mark(pass);
    }
};

}  // namespace eng
