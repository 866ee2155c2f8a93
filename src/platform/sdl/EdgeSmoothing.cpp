#include "platform/sdl/EdgeSmoothing.h"

#include <spdlog/spdlog.h>
#include <vector>

namespace eng {
namespace {

constexpr const char* kScreenVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// One pixel a tile: whether brightness varies across the tile and the ring of pixels around
// it, from a 5x5 grid of filtered taps 4 pixels apart, each the mean of a 2x2 block. A
// software renderer pays per tap, and anything wider than the two-pixel gaps between them
// reaches one; a line thinner than that running along a gap can be missed and stays as it
// is. Below the mark the filter would change no pixel by a visible step.
constexpr const char* kMaskFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float lo = 1.0, hi = 0.0;
void tap(vec2 at) {
    float l = dot(texture(uScene, at).rgb, vec3(0.299, 0.587, 0.114));
    lo = min(lo, l);
    hi = max(hi, l);
}
void row(vec2 at) {
    vec2 step = vec2(4.0 * uTexel.x, 0.0);
    tap(at);
    tap(at + step);
    tap(at + 2.0 * step);
    tap(at + 3.0 * step);
    tap(at + 4.0 * step);
}
void main() {
    vec2 at = floor(gl_FragCoord.xy) * 16.0 * uTexel;
    vec2 step = vec2(0.0, 4.0 * uTexel.y);
    row(at);
    row(at + step);
    row(at + 2.0 * step);
    row(at + 3.0 * step);
    row(at + 4.0 * step);
    fragColor = vec4(hi - lo > 0.02 ? 1.0 : 0.0);
}
)";

// A point a tile, folded off screen where the tile has no edge. A point is one square to
// the rasteriser, where two triangles would shade the blocks on their shared side twice.
// The last column and row may be cut by the target's edge; their point moves in to stay on
// it (a point whose centre is off the target is dropped) and goes over some of the tiles
// before, which the filter leaves as they were.
constexpr const char* kTileVertex = R"(#version 300 es
uniform sampler2D uTiles;
uniform int uColumns;
uniform vec2 uSize;
void main() {
    ivec2 t = ivec2(gl_VertexID % uColumns, gl_VertexID / uColumns);
    vec2 centre = min(vec2(t) * 16.0 + 8.0, max(uSize - 8.0, 0.5 * uSize));
    bool edge = texelFetch(uTiles, t, 0).r > 0.5;
    gl_PointSize = 16.0;
    gl_Position = edge ? vec4(centre / uSize * 2.0 - 1.0, 0.0, 1.0) : vec4(-2.0, -2.0, 0.0, 1.0);
}
)";

// Three taps a pixel: the pixel itself, and two filtered taps on its diagonal corners, each
// the mean of a 2x2 block; together they are a tent over the 3x3 around it. Where the blocks
// or the pixel differ in brightness (an edge in any direction) the pixel takes the tent.
constexpr const char* kFilterFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 m = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;
    vec3 a = texture(uScene, uv + 0.5 * uTexel).rgb;
    vec3 b = texture(uScene, uv - 0.5 * uTexel).rgb;
    float la = luma(a), lb = luma(b);
    float contrast = max(abs(la - lb), 2.0 * abs(luma(m) - 0.5 * (la + lb)));
    vec3 tent = 0.5 * (a + b);
    fragColor = vec4(mix(m, tent, smoothstep(0.03, 0.12, contrast)), 1.0);
}
)";

// Everything the pass turns off, put back as it was.
class PassState {
  public:
    PassState()
        : depth_(glIsEnabled(GL_DEPTH_TEST)),
          blend_(glIsEnabled(GL_BLEND)),
          cull_(glIsEnabled(GL_CULL_FACE)),
          scissor_(glIsEnabled(GL_SCISSOR_TEST)) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
    }
    ~PassState() {
        glBindVertexArray(0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (depth_) glEnable(GL_DEPTH_TEST);
        if (blend_) glEnable(GL_BLEND);
        if (cull_) glEnable(GL_CULL_FACE);
        if (scissor_) glEnable(GL_SCISSOR_TEST);
    }
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

  private:
    bool depth_, blend_, cull_, scissor_;
};

}  // namespace

bool EdgeSmoothing::init(std::string* why) {
    std::string log;
    filterTiles_ = gl::buildProgram(kTileVertex, kFilterFragment, &log);
    if (filterTiles_) mask_ = gl::buildProgram(kScreenVertex, kMaskFragment, &log);
    if (!filterTiles_ || !mask_) {
        filterTiles_ = gl::Program{};
        mask_ = gl::Program{};
        // Without the tiles the filter still runs over everything.
        if (!buildFilterAll(&log)) {
            if (why) *why = "edge smoothing shader: " + log;
            return false;
        }
    }
    vao_ = gl::makeVertexArray();
    return true;
}

bool EdgeSmoothing::buildFilterAll(std::string* log) {
    // Built only when asked for, and tried once: every program costs the compiler's memory.
    if (!filterAll_ && !filterAllTried_) {
        filterAllTried_ = true;
        filterAll_ = gl::buildProgram(kScreenVertex, kFilterFragment, log);
        if (!filterAll_)
            spdlog::warn("edge smoothing shader: {}; the scene's edges stay sharp", *log);
    }
    return static_cast<bool>(filterAll_);
}

bool EdgeSmoothing::prepareTiles(int width, int height) {
    if (!mask_) return false;
    if (tileFbo_ && width == width_ && height == height_) return true;
    width_ = width;
    height_ = height;
    columns_ = (width + kTile - 1) / kTile;
    rows_ = (height + kTile - 1) / kTile;
    tileMask_ = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, tileMask_.id());
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_R8, columns_, rows_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    tileFbo_ = gl::makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, tileFbo_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tileMask_.id(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        tileFbo_ = gl::Framebuffer{};
        tileMask_ = gl::Texture{};
        mask_ = gl::Program{};  // no use trying again
        columns_ = rows_ = 0;
        return false;
    }
    return true;
}

void EdgeSmoothing::setFilter(GLuint program, int width, int height) const {
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uScene"), 0);
    glUniform2f(glGetUniformLocation(program, "uTexel"), 1.0f / static_cast<float>(width),
                1.0f / static_cast<float>(height));
}

void EdgeSmoothing::draw(GLuint sceneFbo, GLuint scene, int width, int height, PassTimer* timer) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!prepareTiles(width, height)) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        if (drawEverywhere(scene, width, height)) return;
        // Nothing to filter with: the scene as it is.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        return;
    }
    const PassState state;
    glBindVertexArray(vao_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);

    glBindFramebuffer(GL_FRAMEBUFFER, tileFbo_.id());
    glViewport(0, 0, columns_, rows_);
    setFilter(mask_.id(), width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (timer) timer->mark("smoothing: find edges");

    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    if (timer) timer->mark("smoothing: copy");

    glViewport(0, 0, width, height);
    const GLuint p = filterTiles_.id();
    setFilter(p, width, height);
    glUniform1i(glGetUniformLocation(p, "uTiles"), 1);
    glUniform1i(glGetUniformLocation(p, "uColumns"), columns_);
    glUniform2f(glGetUniformLocation(p, "uSize"), static_cast<float>(width),
                static_cast<float>(height));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, tileMask_.id());
    glActiveTexture(GL_TEXTURE0);
    glDrawArrays(GL_POINTS, 0, columns_ * rows_);
    if (timer) timer->mark("smoothing: edges");
}

bool EdgeSmoothing::drawEverywhere(GLuint scene, int width, int height) {
    std::string log;
    if (!buildFilterAll(&log)) return false;
    const PassState state;
    glBindVertexArray(vao_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glViewport(0, 0, width, height);
    setFilter(filterAll_.id(), width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return true;
}

int EdgeSmoothing::edgeTiles() const {
    if (!tileFbo_) return 0;
    std::vector<unsigned char> mask(static_cast<size_t>(tiles()) * 4);
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, tileFbo_.id());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, columns_, rows_, GL_RGBA, GL_UNSIGNED_BYTE, mask.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    int n = 0;
    for (size_t i = 0; i < mask.size(); i += 4) n += mask[i] > 127 ? 1 : 0;
    return n;
}

}  // namespace eng
