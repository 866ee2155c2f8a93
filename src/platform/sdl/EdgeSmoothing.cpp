#include "platform/sdl/EdgeSmoothing.h"

namespace eng {
namespace {

constexpr const char* kVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Three taps a pixel: the pixel itself, and two filtered taps on its diagonal corners, each
// the mean of a 2x2 block; together they are a tent over the 3x3 around it. Where the blocks
// or the pixel differ in brightness (an edge in any direction) the pixel takes the tent.
// A software renderer runs every line for every pixel, so there is no early way out to
// make: the pass is as cheap as its taps.
constexpr const char* kFragment = R"(#version 300 es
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
