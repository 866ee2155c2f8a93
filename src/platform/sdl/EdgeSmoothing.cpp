#include "platform/sdl/EdgeSmoothing.h"

namespace eng {
namespace {

constexpr const char* kVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Luma from the four diagonal neighbours gives the edge's direction; two and four taps
// along it blend across the edge. Flat areas (most of the screen) leave after one fetch
// and four luma reads; a blend that overshoots the local range falls back to the narrow one
// so thin lines do not wash out.
constexpr const char* kFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 m = texture(uScene, uv).rgb;
    float lm = luma(m);
    float lnw = luma(textureOffset(uScene, uv, ivec2(-1, 1)).rgb);
    float lne = luma(textureOffset(uScene, uv, ivec2(1, 1)).rgb);
    float lsw = luma(textureOffset(uScene, uv, ivec2(-1, -1)).rgb);
    float lse = luma(textureOffset(uScene, uv, ivec2(1, -1)).rgb);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (hi - lo < max(0.04, hi * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2((lsw + lse) - (lnw + lne), (lnw + lsw) - (lne + lse));
    float bias = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
    dir *= 1.0 / (min(abs(dir.x), abs(dir.y)) + bias);
    dir = clamp(dir, -8.0, 8.0) * uTexel;
    vec3 narrow = 0.5 * (texture(uScene, uv - dir * (1.0 / 6.0)).rgb +
                         texture(uScene, uv + dir * (1.0 / 6.0)).rgb);
    vec3 wide = 0.5 * narrow + 0.25 * (texture(uScene, uv - dir * 0.5).rgb +
                                       texture(uScene, uv + dir * 0.5).rgb);
    float lw = luma(wide);
    fragColor = vec4((lw < lo || lw > hi) ? narrow : wide, 1.0);
}
)";

}  // namespace

bool EdgeSmoothing::init(std::string* why) {
    std::string log;
    program_ = gl::buildProgram(kVertex, kFragment, &log);
    if (!program_) {
        if (why) *why = "edge smoothing shader: " + log;
        return false;
    }
    vao_ = gl::makeVertexArray();
    texelLoc_ = glGetUniformLocation(program_.id(), "uTexel");
    sceneLoc_ = glGetUniformLocation(program_.id(), "uScene");
    return true;
}

void EdgeSmoothing::draw(GLuint scene, int width, int height) const {
    // The pass owns the whole target: no blending, depth or clipping of what it writes.
    const bool depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND);
    const bool cull = glIsEnabled(GL_CULL_FACE), scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(program_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glUniform1i(sceneLoc_, 0);
    glUniform2f(texelLoc_, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glBindVertexArray(vao_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (blend) glEnable(GL_BLEND);
    if (cull) glEnable(GL_CULL_FACE);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace eng
