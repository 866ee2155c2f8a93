#include "platform/sdl/SceneRenderer.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/sdl/PrimitiveMeshes.h"
#include "platform/sdl/SceneShaders.h"
#include "platform/sdl/TextureCache.h"

namespace eng {
namespace {

constexpr float kNoSoftEdge = 2.0f;
constexpr float kGroundLift = 0.02f;  // keeps ground decals off the ground's depth

// Light of a fine afternoon; fog reaches its strongest well inside the ground's far edge.
constexpr glm::vec3 kSun{0.60f, 0.56f, 0.47f};
constexpr glm::vec3 kSkyLight{0.56f, 0.60f, 0.66f};
constexpr glm::vec3 kGroundLight{0.42f, 0.40f, 0.35f};
// Shapes whose bounding radius is below this share of their distance are not drawn.
constexpr float kTinyAngle = 0.006f;
constexpr glm::vec3 kFog{90.0f, 380.0f, 0.8f};

constexpr GLint kShadowUnit = 1;

// The detailed ground round the eye: how far it is split finer, and into how many parts each
// edge. A 29 m cell's edge in four is close enough for patches 30 m wide and more; beyond the
// reach few pixels are left.
constexpr float kSplitReach = 90.0f;
constexpr int kSplitPieces = 4;

// Above the tallest ground layer, for the reach of shadows on it.
constexpr float kGroundTop = 0.3f;
// Metres around a caster that its shadow's soft edge can reach: two texels of the map.
constexpr float kShadowMargin = 0.16f;

struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool touches(glm::vec3 centre, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// Radius of a sphere around the transformed unit shape.
float boundingRadius(const glm::mat4& m) {
    return 0.5f * (glm::length(glm::vec3(m[0])) + glm::length(glm::vec3(m[1])) +
                   glm::length(glm::vec3(m[2])));
}

void setFlatAttributes() {
    constexpr auto stride =
        static_cast<GLsizei>(sizeof(glm::vec3) + sizeof(glm::vec2) + sizeof(glm::vec4));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(sizeof(glm::vec3)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(sizeof(glm::vec3) + sizeof(glm::vec2)));
}

}  // namespace

bool SceneRenderer::buildLit(int variant, std::string* log) {
    LitProgram& lit = lit_[static_cast<size_t>(variant)];
    lit.tried = true;
    std::string defines = "#version 300 es\n";
    if (variant & kTextured) defines += "#define TEXTURED\n";
    if (variant & kGroundDetail) defines += "#define GROUND_DETAIL\n";
    if (variant & kShadowed) defines += "#define SHADOW_MAP\n";
    if (variant & kCornerDetail) defines += "#define CORNER_DETAIL\n";
    const bool perVertex = (variant & kVertexLit) != 0;
    const std::string vertex =
        defines + (perVertex ? shaders::kVertexLitVertexBody : shaders::kLitVertexBody);
    const std::string fragment =
        defines + (perVertex ? shaders::kVertexLitFragmentBody : shaders::kLitFragmentBody);
    lit.program = gl::buildProgram(vertex.c_str(), fragment.c_str(), log);
    if (!lit.program) return false;
    const GLuint p = lit.program.id();
    const auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    lit.viewProj = at("uViewProj");
    lit.toLight = at("uToLight");
    lit.texture = at("uTexture");
    lit.sun = at("uSun");
    lit.skyLight = at("uSkyLight");
    lit.groundLight = at("uGroundLight");
    lit.fogColor = at("uFogColor");
    lit.eye = at("uEye");
    lit.fog = at("uFog");
    lit.shadowMap = at("uShadowMap");
    lit.shadowMatrix = at("uShadowMatrix");
    return true;
}

bool SceneRenderer::init(std::string* why) {
    std::string log;
    // The two every level uses are built now, so a broken driver shows at start-up; the
    // others when a level first asks for them.
    const bool lit = buildLit(kVertexLit, &log) && buildLit(kVertexLit | kTextured, &log);
    flatProgram_ = gl::buildProgram(shaders::kFlatVertex, shaders::kFlatFragment, &log);
    if (!lit || !flatProgram_) {
        if (why) *why = "scene shaders: " + log;
        return false;
    }
    const GLuint flat = flatProgram_.id();
    flat_ = {glGetUniformLocation(flat, "uViewProj"), glGetUniformLocation(flat, "uSoftFrom"),
             glGetUniformLocation(flat, "uEye"), glGetUniformLocation(flat, "uFog")};
    if (!sky_.init(why)) return false;

    static_assert(sizeof(MeshVertex) == 8 * sizeof(float));
    static_assert(sizeof(Instance) == 29 * sizeof(float));
    instanceVbo_ = gl::makeBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof(Instance) * 64, nullptr, GL_STREAM_DRAW);
    for (int p = 0; p < kBuiltinPrimitives; ++p) {
        const auto shape = static_cast<Primitive>(p);
        ShapeLook look;
        look.ground = shape == Primitive::Plane;
        defineShape(shape, buildPrimitive(shape), look);
        const std::vector<MeshVertex> coarse = buildCoarsePrimitive(shape);
        if (coarse.empty()) continue;
        uploadMesh(coarse_[static_cast<size_t>(p)], coarse);
        coarseBelow_[static_cast<size_t>(p)] = coarseBelowPixels(shape);
    }
    flatVao_ = gl::makeVertexArray();
    glBindVertexArray(0);
    flatVbo_ = gl::makeBuffer();
    glBindVertexArray(flatVao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_.id());
    setFlatAttributes();
    glBindVertexArray(0);
    boxEdges_ = buildBoxEdges();
    return true;
}

void SceneRenderer::prepare(bool groundDetail, ShadowStyle shadows) {
    std::vector<int> variants;
    if (groundDetail) {
        variants.push_back(kVertexLit | kGroundDetail);
        variants.push_back(kVertexLit | kCornerDetail);
    }
    if (shadows == ShadowStyle::Map) variants.push_back(kVertexLit | kShadowed);
    for (int v : variants) {
        if (lit_[static_cast<size_t>(v)].tried) continue;
        std::string log;
        if (!buildLit(v, &log)) spdlog::error("scene shader variant {}: {}", v, log);
    }
    if (shadows == ShadowStyle::Map) {
        groundShadowReady();
        shadowMap_.prepare();
    }
}

void SceneRenderer::defineShape(Primitive shape, const std::vector<MeshVertex>& vertices,
                                ShapeLook look) {
    const auto id = static_cast<size_t>(shape);
    if (meshes_.size() <= id) {
        meshes_.resize(id + 1);
        coarse_.resize(id + 1);
        coarseBelow_.resize(id + 1, 0.0f);
        looks_.resize(id + 1);
        tops_.resize(id + 1, 0.5f);
        split_.resize(id + 1);
    }
    looks_[id] = look;
    float top = -0.5f;
    for (const MeshVertex& v : vertices) top = std::max(top, v.position.y);
    tops_[id] = top;
    split_[id] = SplitGround{};
    if (look.groundDetail) split_[id].split.emplace(vertices, kSplitPieces);
    // A shape defined anew has only the coarse mesh it brings.
    coarse_[id] = MeshBuffer{};
    coarseBelow_[id] = 0;
    uploadMesh(meshes_[id], vertices);
    if (look.coarse && look.coarseBelowPixels > 0) {
        const std::vector<MeshVertex> coarse = look.coarse();
        if (!coarse.empty()) {
            uploadMesh(coarse_[id], coarse);
            coarseBelow_[id] = look.coarseBelowPixels;
        }
    }
}

void SceneRenderer::uploadMesh(MeshBuffer& mesh, const std::vector<MeshVertex>& vertices) {
    mesh.vao = gl::makeVertexArray();
    mesh.vbo = gl::makeBuffer();
    mesh.count = static_cast<GLsizei>(vertices.size());
    glBindVertexArray(mesh.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // Pose, normal matrix and colour come once per instance; drawRuns points them.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_.id());
    for (GLuint k = 3; k <= 10; ++k) {
        glEnableVertexAttribArray(k);
        glVertexAttribPointer(k, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        glVertexAttribDivisor(k, 1);
    }
    glBindVertexArray(0);
}

bool SceneRenderer::defined(Primitive p) const {
    const auto i = static_cast<size_t>(p);
    return i < meshes_.size() && meshes_[i].count > 0;
}

bool SceneRenderer::isGround(Primitive p) const {
    const auto i = static_cast<size_t>(p);
    return i < looks_.size() && looks_[i].ground;
}

bool SceneRenderer::isDetailGround(Primitive p) const {
    const auto i = static_cast<size_t>(p);
    return i < looks_.size() && looks_[i].groundDetail;
}

void SceneRenderer::render(const RenderList& list, int targetWidth, int targetHeight,
                           ShadowStyle shadows, TextureCache& textures) {
    meshesDrawn_ = 0;
    cameraOrder_.resize(list.cameras.size());
    for (size_t i = 0; i < cameraOrder_.size(); ++i) cameraOrder_[i] = i;
    std::stable_sort(cameraOrder_.begin(), cameraOrder_.end(), [&](size_t a, size_t b) {
        return list.cameras[a].depth < list.cameras[b].depth;
    });
    GLint framebuffer = 0;  // the shadow pass binds its own and comes back to this one
    if (shadows == ShadowStyle::Map) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    for (size_t i : cameraOrder_)
        drawCamera(list, list.cameras[i], targetWidth, targetHeight, shadows,
                   static_cast<GLuint>(framebuffer), textures);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void SceneRenderer::drawCamera(const RenderList& list, const DrawCamera& camera, int targetWidth,
                               int targetHeight, ShadowStyle shadows, GLuint framebuffer,
                               TextureCache& textures) {
    // Viewports are normalised with the origin at the bottom left, as GL's are.
    const auto px = [](float v, int size) {
        return static_cast<int>(std::lround(v * static_cast<float>(size)));
    };
    const int x0 = px(camera.viewport.x, targetWidth), y0 = px(camera.viewport.y, targetHeight);
    const int x1 = px(camera.viewport.x + camera.viewport.z, targetWidth);
    const int y1 = px(camera.viewport.y + camera.viewport.w, targetHeight);
    if (x1 <= x0 || y1 <= y0) return;

    glm::vec3 toSun = -list.lightDirection;
    toSun = glm::length(toSun) > 1e-6f ? glm::normalize(toSun) : glm::vec3(0, 1, 0);
    const bool ownSky = camera.clearColor.w > 0.0f;
    CameraLight light{camera.projection * camera.view, camera.position, toSun,
                      skyColorsFor(glm::vec3(camera.clearColor)), nullptr};
    if (shadows == ShadowStyle::Map && ownSky && !list.meshes.empty()) {
        shadowMatrix_ = ShadowMap::lightMatrix(toSun, camera.view, camera.position);
        if (drawShadowMap(list, shadowMatrix_)) {
            // From clip space (-1..1) to the map's texture and depth range (0..1).
            const glm::mat4 toTexture{0.5f, 0, 0,    0, 0,    0.5f, 0,    0,
                                      0,    0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
            shadowMatrix_ = toTexture * shadowMatrix_;
            light.shadowMatrix = &shadowMatrix_;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        mark("shadow map");
    }
    const Frustum frustum(light.viewProj);
    // A bounding radius of one metre at one metre's distance, in pixels.
    const float pixelsPerRadian = 0.5f * static_cast<float>(y1 - y0) * camera.projection[1][1];
    drawCoarse_.assign(list.meshes.size(), 0);
    visible_.clear();
    opaque_.clear();
    ground_.clear();
    translucent_.clear();
    for (size_t i = 0; i < list.meshes.size(); ++i) {
        const DrawMesh& m = list.meshes[i];
        if (m.color.w <= 0.0f) continue;
        if (!defined(m.primitive)) continue;
        const float radius = boundingRadius(m.world);
        const glm::vec3 centre(m.world[3]);
        if (!frustum.touches(centre, radius)) continue;
        // Far and small (a fence bay across the farm) is a pixel or two in the haze.
        const float distance = glm::distance(centre, camera.position);
        if (radius < kTinyAngle * distance) continue;
        const float coarseBelow = coarseBelow_[static_cast<size_t>(m.primitive)];
        drawCoarse_[i] = radius * pixelsPerRadian < coarseBelow * distance;
        visible_.push_back(i);
        (m.color.w < 1.0f ? translucent_ : isGround(m.primitive) ? ground_ : opaque_).push_back(i);
    }
    // Like shapes next to each other, so each kind is one instanced draw.
    if (!light.shadowMatrix) inShadowReach_.clear();
    std::sort(opaque_.begin(), opaque_.end(), [&](size_t a, size_t b) {
        const DrawMesh &ma = list.meshes[a], &mb = list.meshes[b];
        if (ma.primitive != mb.primitive) return ma.primitive < mb.primitive;
        if (drawCoarse_[a] != drawCoarse_[b]) return drawCoarse_[a] < drawCoarse_[b];
        if (ma.texture != mb.texture) return ma.texture < mb.texture;
        return !inShadowReach_.empty() && inShadowReach_[a] < inShadowReach_[b];
    });
    std::sort(ground_.begin(), ground_.end(), [&](size_t a, size_t b) {
        const DrawMesh &ma = list.meshes[a], &mb = list.meshes[b];
        const bool meadowA = isDetailGround(ma.primitive);
        const bool meadowB = isDetailGround(mb.primitive);
        if (meadowA != meadowB) return meadowB;
        // Layers lying on layers (a field's pieces on its soil): the top one first.
        if (ma.world[3].y != mb.world[3].y) return ma.world[3].y > mb.world[3].y;
        if (ma.primitive != mb.primitive) return ma.primitive < mb.primitive;
        return ma.texture < mb.texture;
    });
    splitCoveredGround(list, camera.position);
    viewport_ = {x0, y0, x1 - x0, y1 - y0};
    groundHole_ = groundHole(list, light.viewProj, camera.position, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDepthMask(GL_TRUE);
    GLbitfield clear = GL_DEPTH_BUFFER_BIT;
    const bool drawSky = ownSky && !list.meshes.empty();
    const SkyFloor floor = drawSky ? skyFloor(list, camera) : SkyFloor{};
    // A camera with a see-through clear colour draws over the ones before it. Behind a 3D
    // scene the sky is drawn later and the haze is what shows at its edges, unless the sky
    // and the ground leave no pixel uncovered.
    if (ownSky && !floor.covered) {
        const glm::vec3 c = list.meshes.empty() ? light.sky.zenith : light.sky.horizon;
        glClearColor(c.x, c.y, c.z, 1.0f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    glClear(clear);
    mark("camera clear");

    // See-through meshes go far to near so the nearer ones blend over the farther.
    std::sort(translucent_.begin(), translucent_.end(), [&](size_t a, size_t b) {
        return glm::distance(camera.position, glm::vec3(list.meshes[a].world[3])) >
               glm::distance(camera.position, glm::vec3(list.meshes[b].world[3]));
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    drawMeshes(list, opaque_, light, textures);
    updateSplit(list, camera.position);
    drawMeshes(list, ground_, light, textures);
    splitMesh_ = static_cast<size_t>(-1);
    // After the opaque meshes, so the depth test skips the sky wherever they cover it.
    if (drawSky) sky_.draw(camera.view, camera.projection, light.sky, toSun, floor.sine);
    mark("sky");
    // The ground's runs are still the ones built last.
    if (light.shadowMatrix && !ground_.empty()) {
        drawGroundShadows(list, light, x0, y0, x1 - x0, y1 - y0);
        mark("ground shadows");
    }

    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    buildTrails(list);
    drawFlat(GL_TRIANGLES, scratch_, light, kNoSoftEdge);
    mark("trails");
    if (!light.shadowMatrix) {
        buildShadows(list, visible_);
        drawFlat(GL_TRIANGLES, scratch_, light, 0.35f);
        mark("blob shadows");
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    glEnable(GL_CULL_FACE);
    drawMeshes(list, translucent_, light, textures);
    glDisable(GL_CULL_FACE);
    mark("translucent");

    buildParticles(list, camera.view);
    drawFlat(GL_TRIANGLES, scratch_, light, 0.55f);
    mark("particles");

    // Gizmos are debug aids: always on top of the scene.
    glDisable(GL_DEPTH_TEST);
    buildGizmos(list);
    drawFlat(GL_LINES, scratch_, light, kNoSoftEdge);
    glDepthMask(GL_TRUE);
}

SceneRenderer::SkyFloor SceneRenderer::skyFloor(const RenderList& list,
                                                const DrawCamera& camera) const {
    const glm::mat4& p = camera.projection;
    if (p[2][3] != -1.0f || p[3][3] != 0.0f) return {};  // not a perspective view
    const float nearClip = p[3][2] / (p[2][2] - 1.0f), farClip = p[3][2] / (p[2][2] + 1.0f);
    const glm::vec3 eye = camera.position;
    // The smallest slope down at which a view is sure to meet the ground: under one layer
    // lying flat round the eye, every view steeper than its height over the distance to its
    // nearest edge (within the far clip) meets it.
    float slope = 1e9f;
    for (size_t i : ground_) {
        const DrawMesh& m = list.meshes[i];
        // Only shapes that fill their whole square: not puddles or furrow tiles with gaps.
        if (m.primitive != Primitive::Plane && !isDetailGround(m.primitive)) continue;
        const glm::vec3 ax(m.world[0]), up(m.world[1]), az(m.world[2]);
        const float lx = glm::length(glm::vec2(ax.x, ax.z)),
                    lz = glm::length(glm::vec2(az.x, az.z));
        const float eps = 1e-4f * (lx + lz);
        if (lx <= 0 || lz <= 0 || std::abs(ax.y) > eps || std::abs(az.y) > eps ||
            std::abs(up.x) > eps || std::abs(up.z) > eps ||
            std::abs(ax.x * az.x + ax.z * az.z) > eps * (lx + lz) || std::abs(up.y) < 1e-6f)
            continue;  // tilted, sheared or squashed flat
        const float height = eye.y - (m.world[3].y - 0.5f * std::abs(up.y));
        if (height <= 2.0f * nearClip || height >= farClip) continue;
        const glm::vec2 rel(eye.x - m.world[3].x, eye.z - m.world[3].z);
        const float edge =
            std::min({0.5f * lx - std::abs(glm::dot(rel, glm::vec2(ax.x, ax.z))) / lx,
                      0.5f * lz - std::abs(glm::dot(rel, glm::vec2(az.x, az.z))) / lz,
                      0.95f * std::sqrt(farClip * farClip - height * height)});
        if (edge > 0) slope = std::min(slope, height / edge);
    }
    // With a margin, as the sine of the elevation the sky then reaches down to.
    const float t = 1.25f * slope;
    const float sine = t / std::sqrt(1.0f + t * t);
    if (sine > -SkyBackdrop::kDeepestFloor) return {};
    return {-std::max(sine, -SkyBackdrop::kHighestFloor), true};
}

namespace {

// Lying flat, facing up.
bool flatFacingUp(const glm::mat4& w) {
    const glm::vec3 ax(w[0]), az(w[2]);
    const float eps = 1e-4f * (glm::length(ax) + glm::length(az));
    return std::abs(ax.y) <= eps && std::abs(az.y) <= eps && w[1].y > 0 &&
           glm::determinant(glm::mat3(w)) > 1e-12f;
}

}  // namespace

void SceneRenderer::splitCoveredGround(const RenderList& list, glm::vec3 eye) {
    pieceOf_.clear();
    pieces_.clear();
    for (size_t u : ground_) {
        const DrawMesh& under = list.meshes[u];
        if (under.primitive != Primitive::Plane || !under.texture.empty() ||
            !flatFacingUp(under.world))
            continue;
        const glm::vec3 o(under.world[3]), ux(under.world[0]), uz(under.world[2]);
        const float height = eye.y - o.y;
        if (height <= 0) continue;
        const float lx2 = glm::dot(ux, ux), lz2 = glm::dot(uz, uz);
        const auto local = [&](glm::vec3 p) {
            return glm::vec2(glm::dot(p - o, ux) / lx2, glm::dot(p - o, uz) / lz2);
        };
        const glm::vec2 e = local(eye);
        covers_.clear();
        for (size_t c : ground_) {
            const DrawMesh& cover = list.meshes[c];
            const float rise = cover.world[3].y - o.y;
            if (c == u || cover.primitive != Primitive::Plane || !flatFacingUp(cover.world) ||
                rise <= 0 || rise >= height)
                continue;
            // Square to the plane under it, so it hides a rect of its square.
            const glm::vec3 cx(cover.world[0]), cz(cover.world[2]);
            const auto along = [&](glm::vec3 a) {
                const float d = std::abs(glm::dot(a, ux)) / (glm::length(a) * std::sqrt(lx2));
                return d > 0.99999f || d < 1e-5f;
            };
            if (!along(cx) || !along(cz)) continue;
            glm::vec2 lo{1e9f}, hi{-1e9f};
            for (glm::vec2 k : {glm::vec2(-0.5f), glm::vec2(0.5f), glm::vec2(-0.5f, 0.5f),
                                glm::vec2(0.5f, -0.5f)}) {
                const glm::vec2 q = local(glm::vec3(cover.world[3]) + cx * k.x + cz * k.y);
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
            // Seen from the eye it hides what lies under it moved away from the eye by the
            // gap between the two: the near edge's strip shows under it.
            const float t = rise / height;
            lo = glm::max((lo - t * e) / (1.0f - t), glm::vec2(-0.5f));
            hi = glm::min((hi - t * e) / (1.0f - t), glm::vec2(0.5f));
            if (hi.x > lo.x && hi.y > lo.y) covers_.push_back({lo, hi});
        }
        if (covers_.empty()) continue;
        edgesX_ = {-0.5f, 0.5f};
        edgesZ_ = {-0.5f, 0.5f};
        for (const glm::vec4& r : covers_) {
            edgesX_.insert(edgesX_.end(), {r.x, r.z});
            edgesZ_.insert(edgesZ_.end(), {r.y, r.w});
        }
        for (auto* edges : {&edgesX_, &edgesZ_}) {
            std::sort(edges->begin(), edges->end());
            edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
        }
        const size_t nx = edgesX_.size() - 1, nz = edgesZ_.size() - 1;
        cells_.assign(nx * nz, 0);
        const auto index = [](const std::vector<float>& edges, float v) {
            return static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), v) -
                                       edges.begin());
        };
        for (const glm::vec4& r : covers_)
            for (size_t i = index(edgesX_, r.x); i < index(edgesX_, r.z); ++i)
                for (size_t j = index(edgesZ_, r.y); j < index(edgesZ_, r.w); ++j)
                    cells_[i * nz + j] = 1;
        // What is left bare, as few strips as it takes: runs along z, then runs of equal runs
        // side by side along x. Each reaches a centimetre into its neighbours', so no pixel
        // falls between two.
        pieceOf_.resize(list.meshes.size(), glm::uvec2(0));
        pieceOf_[u].x = static_cast<unsigned>(pieces_.size());
        const glm::vec2 grow{0.01f / std::sqrt(lx2), 0.01f / std::sqrt(lz2)};
        for (size_t i = 0; i < nx; ++i)
            for (size_t j = 0; j < nz;) {
                if (cells_[i * nz + j]) {
                    ++j;
                    continue;
                }
                size_t j1 = j;
                while (j1 < nz && !cells_[i * nz + j1]) ++j1;
                size_t i1 = i + 1;
                const auto sameRun = [&](size_t col) {
                    for (size_t k = j; k < j1; ++k)
                        if (cells_[col * nz + k]) return false;
                    return true;
                };
                while (i1 < nx && sameRun(i1)) {
                    for (size_t k = j; k < j1; ++k) cells_[i1 * nz + k] = 1;
                    ++i1;
                }
                const glm::vec2 lo =
                    glm::max(glm::vec2(edgesX_[i], edgesZ_[j]) - grow, glm::vec2(-0.5f));
                const glm::vec2 hi =
                    glm::min(glm::vec2(edgesX_[i1], edgesZ_[j1]) + grow, glm::vec2(0.5f));
                glm::mat4 piece = under.world;
                piece[3] =
                    under.world * glm::vec4(0.5f * (lo.x + hi.x), 0, 0.5f * (lo.y + hi.y), 1);
                piece[0] *= hi.x - lo.x;
                piece[2] *= hi.y - lo.y;
                pieces_.push_back(piece);
                j = j1;
            }
        // One more than the count: zero stands for not split, and a plane wholly covered has
        // no strips.
        pieceOf_[u].y = static_cast<unsigned>(pieces_.size()) - pieceOf_[u].x + 1;
    }
}

glm::ivec4 SceneRenderer::groundHole(const RenderList& list, const glm::mat4& viewProj,
                                     glm::vec3 eye, int viewW, int viewH) const {
    // The detailed ground's highest point: a plane must lie above it to hide it.
    float under = -1e9f;
    bool any = false;
    for (size_t i : ground_) {
        const DrawMesh& m = list.meshes[i];
        if (!isDetailGround(m.primitive)) continue;
        any = true;
        under = std::max(
            under, m.world[3].y + tops_[static_cast<size_t>(m.primitive)] * std::abs(m.world[1].y) +
                       std::abs(m.world[0].y) * 0.5f + std::abs(m.world[2].y) * 0.5f);
    }
    glm::ivec4 best{0};
    if (!any) return best;
    float bestArea = 0;
    for (size_t i : ground_) {
        const DrawMesh& m = list.meshes[i];
        if (m.primitive != Primitive::Plane) continue;
        const glm::vec3 ax(m.world[0]), up(m.world[1]), az(m.world[2]), at(m.world[3]);
        const float eps = 1e-4f * (glm::length(ax) + glm::length(az));
        // Lying flat and facing up, above the detailed ground and below the eye: only then
        // does its face hide what lies under it in every view.
        if (std::abs(ax.y) > eps || std::abs(az.y) > eps ||
            glm::determinant(glm::mat3(m.world)) <= 1e-12f || up.y <= 0 || at.y <= under ||
            eye.y <= at.y)
            continue;
        // Its corners in clip space, cut down to the view.
        std::vector<glm::vec4> poly, next;
        for (glm::vec2 c : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f),
                            glm::vec2(-0.5f, 0.5f)})
            poly.push_back(viewProj * glm::vec4(at + ax * c.x + az * c.y, 1.0f));
        for (int k = 0; k < 6 && !poly.empty(); ++k) {
            // Inside where w + x >= 0, w - x >= 0, and so on for y and z.
            const auto side = [k](const glm::vec4& p) {
                const float v = p[k / 2];
                return p.w + (k % 2 ? -v : v);
            };
            next.clear();
            for (size_t j = 0; j < poly.size(); ++j) {
                const glm::vec4 &a = poly[j], &b = poly[(j + 1) % poly.size()];
                const float sa = side(a), sb = side(b);
                if (sa >= 0) next.push_back(a);
                if ((sa >= 0) != (sb >= 0)) next.push_back(glm::mix(a, b, sa / (sa - sb)));
            }
            poly.swap(next);
        }
        if (poly.size() < 3) continue;
        std::vector<glm::vec2> px;
        float yLow = 1e9f, yHigh = -1e9f;
        for (const glm::vec4& p : poly) {
            px.push_back({(p.x / p.w * 0.5f + 0.5f) * static_cast<float>(viewW),
                          (p.y / p.w * 0.5f + 0.5f) * static_cast<float>(viewH)});
            yLow = std::min(yLow, px.back().y);
            yHigh = std::max(yHigh, px.back().y);
        }
        if (yHigh - yLow < 8) continue;
        // Where the outline crosses a row: the polygon is convex, so its left edge bulges out
        // and its right edge too, and a rect between two rows is inside it wherever it is
        // inside at both rows.
        const auto span = [&px](float y) {
            glm::vec2 s{1e9f, -1e9f};
            for (size_t j = 0; j < px.size(); ++j) {
                const glm::vec2 a = px[j], b = px[(j + 1) % px.size()];
                if ((a.y - y) * (b.y - y) > 0 || a.y == b.y) continue;
                const float x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
                s = {std::min(s.x, x), std::max(s.y, x)};
            }
            return s;
        };
        constexpr int kRows = 12;
        std::array<glm::vec2, kRows + 1> spans;
        std::array<float, kRows + 1> rows;
        for (int r = 0; r <= kRows; ++r) {
            rows[static_cast<size_t>(r)] =
                yLow + (yHigh - yLow) * (0.01f + 0.98f * static_cast<float>(r) / kRows);
            spans[static_cast<size_t>(r)] = span(rows[static_cast<size_t>(r)]);
        }
        for (size_t a = 0; a < rows.size(); ++a)
            for (size_t b = a + 1; b < rows.size(); ++b) {
                const float left = std::max(spans[a].x, spans[b].x);
                const float right = std::min(spans[a].y, spans[b].y);
                // A pixel's margin all round for rounding and for where the edges fall.
                const int x0 = static_cast<int>(std::ceil(left)) + 1;
                const int x1 = static_cast<int>(std::floor(right)) - 1;
                const int y0 = static_cast<int>(std::ceil(rows[a])) + 1;
                const int y1 = static_cast<int>(std::floor(rows[b])) - 1;
                const float area = static_cast<float>(x1 - x0) * static_cast<float>(y1 - y0);
                if (x1 > x0 && y1 > y0 && area > bestArea) {
                    bestArea = area;
                    best = {std::max(x0, 0), std::max(y0, 0), std::min(x1, viewW) - std::max(x0, 0),
                            std::min(y1, viewH) - std::max(y0, 0)};
                }
            }
    }
    // Not worth the extra draws for a small one.
    if (bestArea < 0.02f * static_cast<float>(viewW) * static_cast<float>(viewH))
        return {0, 0, 0, 0};
    return best;
}

bool SceneRenderer::drawShadowMap(const RenderList& list, const glm::mat4& lightViewProj) {
    const Frustum frustum(lightViewProj);
    // What lies beyond the map's square gets no shadow: its light can be worked out per
    // vertex (far hills, trees and fences across the farm).
    inShadowReach_.assign(list.meshes.size(), 0);
    for (size_t i = 0; i < list.meshes.size(); ++i) {
        const DrawMesh& m = list.meshes[i];
        inShadowReach_[i] = frustum.touches(glm::vec3(m.world[3]), boundingRadius(m.world));
    }
    casters_.clear();
    for (size_t i = 0; i < list.meshes.size(); ++i) {
        const DrawMesh& m = list.meshes[i];
        if (!m.shadow || m.color.w < 1.0f || m.primitive == Primitive::Plane) continue;
        if (frustum.touches(glm::vec3(m.world[3]), boundingRadius(m.world))) casters_.push_back(i);
    }
    std::sort(casters_.begin(), casters_.end(), [&](size_t a, size_t b) {
        return list.meshes[a].primitive < list.meshes[b].primitive;
    });
    drawCoarse_.clear();  // the map is drawn before the camera's view picks coarse meshes
    buildRuns(list, casters_, nullptr);
    std::string why;
    if (!shadowMap_.begin(lightViewProj, &why)) {
        if (!why.empty()) spdlog::error("no shadow map, blob shadows instead: {}", why);
        return false;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Back faces into the map: the lit faces then sit in front of their own depth.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    drawRuns(nullptr);
    glCullFace(GL_BACK);
    return true;
}

void SceneRenderer::buildRuns(const RenderList& list, const std::vector<size_t>& order,
                              TextureCache* textures) {
    instances_.clear();
    runs_.clear();
    for (size_t i : order) {
        const DrawMesh& m = list.meshes[i];
        const glm::mat3 basis(m.world);
        const float det = glm::determinant(basis);
        if (std::abs(det) < 1e-12f) continue;  // squashed flat: nothing to see
        const int p = static_cast<int>(m.primitive);
        const GLuint texture = textures ? textures->get(m.texture, true) : 0;
        const bool mirrored = det < 0;
        const bool outOfShadow = !inShadowReach_.empty() && !inShadowReach_[i];
        const bool coarse = !drawCoarse_.empty() && drawCoarse_[i];
        const glm::uvec2 strips = i < pieceOf_.size() ? pieceOf_[i] : glm::uvec2(0);
        if (strips.y > 0 && textures) {
            if (strips.y == 1) continue;
            if (runs_.empty() || runs_.back().primitive != p || runs_.back().texture != texture ||
                runs_.back().mirrored != mirrored || runs_.back().outOfShadow != outOfShadow ||
                runs_.back().coarse != coarse || runs_.back().split)
                runs_.push_back(
                    {instances_.size(), 0, p, texture, mirrored, outOfShadow, coarse, false});
            for (unsigned k = strips.x; k < strips.x + strips.y - 1; ++k) {
                const glm::mat3 b(pieces_[k]);
                instances_.push_back({pieces_[k], glm::transpose(glm::inverse(b)), m.color});
                ++runs_.back().count;
            }
            continue;
        }
        const bool split = i == splitMesh_;
        if (runs_.empty() || runs_.back().primitive != p || runs_.back().texture != texture ||
            runs_.back().mirrored != mirrored || runs_.back().outOfShadow != outOfShadow ||
            runs_.back().coarse != coarse || runs_.back().split || split)
            runs_.push_back(
                {instances_.size(), 0, p, texture, mirrored, outOfShadow, coarse, split});
        instances_.push_back({m.world, glm::transpose(glm::inverse(basis)), m.color});
        ++runs_.back().count;
    }
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::drawRuns(const CameraLight* light) {
    int bound = -1;
    for (const Run& run : runs_) {
        if (light) {
            const bool ground = isGround(static_cast<Primitive>(run.primitive));
            int variant = 0;
            if (ground || vertexLighting_ || run.outOfShadow) {
                variant = kVertexLit;
                if (groundDetail_ && isDetailGround(static_cast<Primitive>(run.primitive)))
                    variant |= kGroundDetail;
            } else if (light->shadowMatrix) {
                // Light per corner as at the other levels; only the shadow is per pixel.
                variant = kVertexLit | kShadowed;
            }
            if (run.texture != 0) variant |= kTextured;
            if (variant != bound) {
                useLit(variant, *light);
                bound = variant;
            }
            glBindTexture(GL_TEXTURE_2D, run.texture);
            if (run.split) {
                const SplitGround& g = split_[static_cast<size_t>(run.primitive)];
                drawRun(run, g.rest);
                markRun(run, "");
                const int corner = (variant & ~kGroundDetail) | kCornerDetail;
                useLit(corner, *light);
                bound = corner;
                drawRun(run, g.fine);
                markRun(run, " near");
                continue;
            }
        }
        drawRun(run, meshOf(run.primitive, run.coarse));
        if (light)
            markRun(run, "");
        else
            mark("shadow map");
    }
    glFrontFace(GL_CCW);
}

void SceneRenderer::markRun(const Run& run, const char* part) {
    if (timer_ && timer_->on()) mark(("mesh " + std::to_string(run.primitive) + part).c_str());
}

void SceneRenderer::drawRun(const Run& run, const MeshBuffer& mesh) {
    if (mesh.count == 0) return;
    bindRun(run, mesh);
    const glm::ivec4 h = groundHole_;
    if (h.z > 0 && isDetailGround(static_cast<Primitive>(run.primitive))) {
        // Round the hole: the bands below and above it, then its left and right.
        const glm::ivec4 v = viewport_;
        const glm::ivec4 parts[] = {{0, 0, v.z, h.y},
                                    {0, h.y + h.w, v.z, v.w - h.y - h.w},
                                    {0, h.y, h.x, h.w},
                                    {h.x + h.z, h.y, v.z - h.x - h.z, h.w}};
        GLint scissor[4];
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        for (const glm::ivec4& p : parts) {
            if (p.z <= 0 || p.w <= 0) continue;
            glScissor(v.x + p.x, v.y + p.y, p.z, p.w);
            glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.count, static_cast<GLsizei>(run.count));
        }
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        return;
    }
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.count, static_cast<GLsizei>(run.count));
}

void SceneRenderer::updateSplit(const RenderList& list, glm::vec3 eye) {
    splitMesh_ = static_cast<size_t>(-1);
    if (!groundDetail_) return;
    size_t found = splitMesh_;
    for (size_t i : ground_) {
        if (!isDetailGround(list.meshes[i].primitive)) continue;
        // Several copies would each want their own split: they keep the patches per pixel.
        if (found != static_cast<size_t>(-1)) return;
        found = i;
    }
    if (found == static_cast<size_t>(-1)) return;
    const DrawMesh& m = list.meshes[found];
    SplitGround& g = split_[static_cast<size_t>(m.primitive)];
    if (!g.split) return;
    if (g.split->update(m.world, eye, kSplitReach)) {
        uploadMesh(g.fine, g.split->fine());
        uploadMesh(g.rest, g.split->rest());
    }
    splitMesh_ = found;
}

void SceneRenderer::bindRun(const Run& run, const MeshBuffer& mesh) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    glBindVertexArray(mesh.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_.id());
    // The run's instances start part-way into the buffer.
    const size_t base = run.first * sizeof(Instance);
    const auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, world) + k * sizeof(glm::vec4)));
    for (GLuint k = 0; k < 3; ++k)
        glVertexAttribPointer(7 + k, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normalMatrix) + k * sizeof(glm::vec3)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    // A mirrored transform turns the triangles' winding around.
    glFrontFace(run.mirrored ? GL_CW : GL_CCW);
}

void SceneRenderer::useLit(int variant, const CameraLight& light) {
    // Drop features whose variant does not build, the costliest first.
    for (int drop : {0, kShadowed, kShadowed | kGroundDetail | kCornerDetail,
                     kVertexLit | kGroundDetail | kCornerDetail}) {
        const int v = variant & ~drop;
        LitProgram& candidate = lit_[static_cast<size_t>(v)];
        if (!candidate.tried) {
            std::string log;
            if (!buildLit(v, &log)) spdlog::error("scene shader variant {}: {}", v, log);
        }
        if (candidate.program) {
            variant = v;
            break;
        }
    }
    const LitProgram& lit = lit_[static_cast<size_t>(variant)];
    glUseProgram(lit.program.id());
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, &light.viewProj[0][0]);
    glUniform3fv(lit.toLight, 1, &light.toSun[0]);
    glUniform3fv(lit.sun, 1, &kSun[0]);
    glUniform3fv(lit.skyLight, 1, &kSkyLight[0]);
    glUniform3fv(lit.groundLight, 1, &kGroundLight[0]);
    glUniform3fv(lit.fogColor, 1, &light.sky.horizon[0]);
    glUniform3fv(lit.eye, 1, &light.eye[0]);
    glUniform3fv(lit.fog, 1, &kFog[0]);
    glUniform1i(lit.texture, 0);
    if (variant & kShadowed) {
        glUniform1i(lit.shadowMap, kShadowUnit);
        glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, &(*light.shadowMatrix)[0][0]);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
        glActiveTexture(GL_TEXTURE0);
    }
}

void SceneRenderer::shadowReach(const RenderList& list, const CameraLight& light, int viewW,
                                int viewH, std::vector<glm::ivec4>* boxes) const {
    boxes->clear();
    const glm::vec3 sun = light.toSun;
    const float rise = std::max(sun.y, 0.15f);  // a low sun's shadows reach far: cap them
    constexpr float kNearW = 0.05f;
    std::vector<glm::vec4> boxesNdc;  // x0, y0, x1, y1
    for (size_t i : casters_) {
        const DrawMesh& m = list.meshes[i];
        // Every shape lies inside its unit box. Its shadow on a ground layer is the box thrown
        // along the sun onto that layer's height: the lowest and the highest layer bound it.
        // The box grows by a little more than the map's soft edge.
        std::array<glm::vec3, 3> half;
        for (size_t k = 0; k < 3; ++k) {
            const glm::vec3 axis = 0.5f * glm::vec3(m.world[static_cast<int>(k)]);
            const float length = glm::length(axis);
            half[k] = length > 1e-6f ? axis * (1.0f + kShadowMargin / length) : axis;
        }
        std::array<glm::vec4, 16> clip;
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 corner = glm::vec3(m.world[3]) + (k & 1 ? half[0] : -half[0]) +
                                     (k & 2 ? half[1] : -half[1]) + (k & 4 ? half[2] : -half[2]);
            for (int layer = 0; layer < 2; ++layer) {
                const float ground = layer ? kGroundTop : 0.0f;
                const glm::vec2 thrown =
                    -glm::vec2(sun.x, sun.z) * (std::max(corner.y - ground, 0.0f) / rise);
                clip[static_cast<size_t>(k * 2 + layer)] =
                    light.viewProj *
                    glm::vec4(corner.x + thrown.x, ground, corner.z + thrown.y, 1.0f);
            }
        }
        // The part in front of the eye: the points there, and where the lines between them
        // cross the near limit.
        glm::vec2 a{1e9f}, b{-1e9f};
        const auto add = [&](const glm::vec4& p) {
            const glm::vec2 ndc = glm::vec2(p) / p.w;
            a = glm::min(a, ndc);
            b = glm::max(b, ndc);
        };
        for (size_t k = 0; k < clip.size(); ++k) {
            if (clip[k].w >= kNearW) add(clip[k]);
            for (size_t j = k + 1; j < clip.size(); ++j)
                if ((clip[k].w < kNearW) != (clip[j].w < kNearW))
                    add(glm::mix(clip[k], clip[j], (kNearW - clip[k].w) / (clip[j].w - clip[k].w)));
        }
        a = glm::max(a, glm::vec2(-1));
        b = glm::min(b, glm::vec2(1));
        if (b.x > a.x && b.y > a.y) boxesNdc.push_back({a, b});
    }
    // Many small casters (crop patches): first one box per part of the screen.
    if (boxesNdc.size() > 32) {
        std::array<glm::vec4, 16> cells;
        cells.fill(glm::vec4(1e9f, 1e9f, -1e9f, -1e9f));
        for (const glm::vec4& q : boxesNdc) {
            const auto cell = [](float v) {
                return std::clamp(static_cast<int>((v + 1) * 2), 0, 3);
            };
            glm::vec4& into =
                cells[static_cast<size_t>(cell(0.5f * (q.x + q.z)) * 4 + cell(0.5f * (q.y + q.w)))];
            into = glm::vec4(glm::min(glm::vec2(into), glm::vec2(q)),
                             glm::max(glm::vec2(into.z, into.w), glm::vec2(q.z, q.w)));
        }
        boxesNdc.clear();
        for (const glm::vec4& q : cells)
            if (q.z > q.x) boxesNdc.push_back(q);
    }
    // Few boxes, each drawn over once: merge overlapping ones, then the pair that grows least.
    const auto area = [](const glm::vec4& q) { return (q.z - q.x) * (q.w - q.y); };
    const auto join = [](const glm::vec4& p, const glm::vec4& q) {
        return glm::vec4(glm::min(glm::vec2(p), glm::vec2(q)),
                         glm::max(glm::vec2(p.z, p.w), glm::vec2(q.z, q.w)));
    };
    constexpr size_t kMaxBoxes = 4;
    for (bool merged = true; merged && !boxesNdc.empty();) {
        merged = false;
        size_t bestA = 0, bestB = 0;
        float bestGrowth = 1e9f;
        for (size_t p = 0; p < boxesNdc.size(); ++p)
            for (size_t q = p + 1; q < boxesNdc.size(); ++q) {
                const glm::vec4 &P = boxesNdc[p], &Q = boxesNdc[q];
                const float growth = area(join(P, Q)) - area(P) - area(Q);
                const bool overlap = P.x < Q.z && Q.x < P.z && P.y < Q.w && Q.y < P.w;
                if ((overlap || boxesNdc.size() > kMaxBoxes) && growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = p;
                    bestB = q;
                }
            }
        if (bestGrowth < 1e9f) {
            boxesNdc[bestA] = join(boxesNdc[bestA], boxesNdc[bestB]);
            boxesNdc.erase(boxesNdc.begin() + static_cast<long>(bestB));
            merged = true;
        }
    }
    const auto px = [](float ndc, int size, float pad) {
        return static_cast<int>(std::clamp((ndc * 0.5f + 0.5f) * static_cast<float>(size) + pad,
                                           0.0f, static_cast<float>(size)));
    };
    for (const glm::vec4& q : boxesNdc) {
        const int x0 = px(q.x, viewW, -2), y0 = px(q.y, viewH, -2);
        const int x1 = px(q.z, viewW, 2), y1 = px(q.w, viewH, 2);
        if (x1 > x0 && y1 > y0) boxes->push_back({x0, y0, x1 - x0, y1 - y0});
    }
}

bool SceneRenderer::groundShadowReady() {
    auto& g = groundShadow_;
    if (g.tried) return static_cast<bool>(g.program);
    g.tried = true;
    std::string log;
    g.program =
        gl::buildProgram(shaders::kGroundShadowVertex, shaders::kGroundShadowFragment, &log);
    if (!g.program) {
        spdlog::error("ground shadow shader: {}; the ground shows no shadows", log);
        return false;
    }
    const GLuint p = g.program.id();
    const auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    g.viewProj = at("uViewProj");
    g.shadowMatrix = at("uShadowMatrix");
    g.toLight = at("uToLight");
    g.sun = at("uSun");
    g.skyLight = at("uSkyLight");
    g.groundLight = at("uGroundLight");
    g.shadowMap = at("uShadowMap");
    return true;
}

void SceneRenderer::drawGroundShadows(const RenderList& list, const CameraLight& light, int viewX,
                                      int viewY, int viewW, int viewH) {
    auto& g = groundShadow_;
    if (!groundShadowReady()) return;
    if (!g.program || runs_.empty()) return;
    shadowReach(list, light, viewW, viewH, &shadowBoxes_);
    if (shadowBoxes_.empty()) return;
    glUseProgram(g.program.id());
    glUniformMatrix4fv(g.viewProj, 1, GL_FALSE, &light.viewProj[0][0]);
    glUniformMatrix4fv(g.shadowMatrix, 1, GL_FALSE, &(*light.shadowMatrix)[0][0]);
    glUniform3fv(g.toLight, 1, &light.toSun[0]);
    glUniform3fv(g.sun, 1, &kSun[0]);
    glUniform3fv(g.skyLight, 1, &kSkyLight[0]);
    glUniform3fv(g.groundLight, 1, &kGroundLight[0]);
    glUniform1i(g.shadowMap, kShadowUnit);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    glActiveTexture(GL_TEXTURE0);
    // Only the ground's own pixels, each once: it multiplies what is there.
    glDepthFunc(GL_EQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    // The boxes do not overlap, so no pixel is darkened twice.
    for (const glm::ivec4& box : shadowBoxes_) {
        glScissor(viewX + box.x, viewY + box.y, box.z, box.w);
        for (const Run& run : runs_) {
            if (run.split) {
                const SplitGround& g = split_[static_cast<size_t>(run.primitive)];
                drawRun(run, g.rest);
                drawRun(run, g.fine);
            } else {
                drawRun(run, meshOf(run.primitive, run.coarse));
            }
        }
    }
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glScissor(viewX, viewY, viewW, viewH);
}

void SceneRenderer::drawMeshes(const RenderList& list, const std::vector<size_t>& order,
                               const CameraLight& light, TextureCache& textures) {
    if (order.empty()) return;
    buildRuns(list, order, &textures);
    drawRuns(&light);
    meshesDrawn_ += static_cast<int>(instances_.size());
}

void SceneRenderer::drawFlat(GLenum mode, const std::vector<FlatVertex>& vertices,
                             const CameraLight& light, float softFrom) {
    if (vertices.empty()) return;
    static_assert(sizeof(FlatVertex) == 9 * sizeof(float));
    glUseProgram(flatProgram_.id());
    glUniformMatrix4fv(flat_.viewProj, 1, GL_FALSE, &light.viewProj[0][0]);
    glUniform3fv(flat_.eye, 1, &light.eye[0]);
    glUniform3fv(flat_.fog, 1, &kFog[0]);
    glUniform1f(flat_.softFrom, softFrom);
    glBindVertexArray(flatVao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FlatVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
}

void SceneRenderer::buildTrails(const RenderList& list) {
    scratch_.clear();
    for (const DrawTrail& trail : list.trails) {
        const auto& pts = trail.points;
        if (pts.size() < 2) continue;
        const float half = trail.width * 0.5f;
        glm::vec2 lastDir{1, 0};
        glm::vec3 prevLeft{}, prevRight{};
        for (size_t i = 0; i < pts.size(); ++i) {
            // Each point's side offset is square to the path through its neighbours.
            const glm::vec3 a = pts[i == 0 ? 0 : i - 1], b = pts[std::min(i + 1, pts.size() - 1)];
            glm::vec2 dir{b.x - a.x, b.z - a.z};
            if (glm::length(dir) > 1e-5f) lastDir = glm::normalize(dir);
            const glm::vec3 side{-lastDir.y * half, 0, lastDir.x * half};
            const glm::vec3 lift{0, kGroundLift, 0};
            const glm::vec3 left = pts[i] + side + lift, right = pts[i] - side + lift;
            if (i > 0) {
                const glm::vec2 uv{0, 0};
                scratch_.insert(scratch_.end(), {{prevLeft, uv, trail.color},
                                                 {prevRight, uv, trail.color},
                                                 {right, uv, trail.color},
                                                 {prevLeft, uv, trail.color},
                                                 {right, uv, trail.color},
                                                 {left, uv, trail.color}});
            }
            prevLeft = left;
            prevRight = right;
        }
    }
}

void SceneRenderer::buildShadows(const RenderList& list, const std::vector<size_t>& visible) {
    scratch_.clear();
    for (size_t i : visible) {
        const DrawMesh& m = list.meshes[i];
        if (!m.shadow || m.primitive == Primitive::Plane) continue;
        // The footprint: an ellipse around the ground projections of the shape's half axes.
        float a = 0, b = 0, c = 0, halfHeight = 0;
        for (int k = 0; k < 3; ++k) {
            const glm::vec2 p = 0.5f * glm::vec2(m.world[k].x, m.world[k].z);
            a += p.x * p.x;
            b += p.x * p.y;
            c += p.y * p.y;
            halfHeight += 0.5f * std::abs(m.world[k].y);
        }
        const float mean = (a + c) * 0.5f;
        const float spread = std::sqrt((a - c) * (a - c) * 0.25f + b * b);
        const float big = mean + spread, small = std::max(mean - spread, 0.0f);
        if (big <= 0) continue;
        // Flat things (the ground, field pieces) lie on the ground: no blob under them.
        if (halfHeight < 0.1f * std::sqrt(big)) continue;
        const glm::vec3 centre(m.world[3]);
        const float bottom = centre.y - halfHeight;
        if (centre.y + halfHeight < 0) continue;
        // Small parts (lamps, pillars) and things well off the ground add blobs that cost fill
        // and are lost under the bigger ones.
        if (big < 0.16f || bottom > 1.5f) continue;
        const float strength = 0.4f * std::clamp(1.0f - std::max(bottom, 0.0f) / 3.0f, 0.0f, 1.0f);
        if (strength <= 0) continue;
        glm::vec2 axis = std::abs(b) > 1e-9f ? glm::normalize(glm::vec2(big - c, b))
                                             : (a >= c ? glm::vec2(1, 0) : glm::vec2(0, 1));
        const float soft = 1.3f;
        const glm::vec3 u = glm::vec3(axis.x, 0, axis.y) * std::sqrt(big) * soft;
        const glm::vec3 v = glm::vec3(-axis.y, 0, axis.x) * std::sqrt(small) * soft;
        const glm::vec3 o{centre.x, kGroundLift, centre.z};
        const glm::vec4 color{0, 0, 0, strength};
        const FlatVertex p00{o - u - v, {-1, -1}, color}, p10{o + u - v, {1, -1}, color};
        const FlatVertex p11{o + u + v, {1, 1}, color}, p01{o - u + v, {-1, 1}, color};
        scratch_.insert(scratch_.end(), {p00, p10, p11, p00, p11, p01});
    }
}

void SceneRenderer::buildParticles(const RenderList& list, const glm::mat4& view) {
    scratch_.clear();
    // The view's rows are the camera's axes in world space.
    const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
    const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
    for (const DrawParticle& p : list.particles) {
        const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        const FlatVertex a{p.position - r - u, {-1, -1}, p.color};
        const FlatVertex b{p.position + r - u, {1, -1}, p.color};
        const FlatVertex c{p.position + r + u, {1, 1}, p.color};
        const FlatVertex d{p.position - r + u, {-1, 1}, p.color};
        scratch_.insert(scratch_.end(), {a, b, c, a, c, d});
    }
}

void SceneRenderer::buildGizmos(const RenderList& list) {
    scratch_.clear();
    for (const GizmoBox& g : list.gizmos)
        for (const glm::vec3& corner : boxEdges_)
            scratch_.push_back({glm::vec3(g.world * glm::vec4(corner, 1.0f)), {0, 0}, g.color});
}

}  // namespace eng
