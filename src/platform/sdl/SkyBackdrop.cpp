#include "platform/sdl/SkyBackdrop.h"

#include <cmath>

namespace eng {
namespace {

// One triangle covering the screen at the far plane. The view ray is linear across the
// screen, so it is worked out per corner and interpolated.
constexpr const char* kVertex = R"(#version 300 es
uniform mat3 uCamera;  // columns: right * tan(half width), up * tan(half height), forward
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uCamera * vec3(p, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uZenith, uHorizon, uFarHills, uNearHills, uToSun;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    float up = d.y;
    vec3 c = mix(uHorizon, uZenith, smoothstep(0.0, 0.5, up));
    float sun = max(dot(d, uToSun), 0.0);
    c += vec3(1.0, 0.92, 0.75) * (0.25 * pow(sun, 12.0) + 0.5 * pow(sun, 400.0));
    // Hill outlines as sums of a few waves around the compass; faceted by snapping the
    // angle to steps so they read as low-poly.
    float a = atan(d.z, d.x);
    float af = floor(a * 18.0) / 18.0, t = fract(a * 18.0);
    float far0 = 0.055 + 0.03 * sin(af * 3.0 + 0.7) + 0.015 * sin(af * 7.0 + 2.1);
    float af1 = af + 1.0 / 18.0;
    float far1 = 0.055 + 0.03 * sin(af1 * 3.0 + 0.7) + 0.015 * sin(af1 * 7.0 + 2.1);
    float farTop = mix(far0, far1, t);
    float near0 = 0.02 + 0.022 * sin(af * 5.0 + 4.0) + 0.01 * sin(af * 11.0 + 1.0);
    float near1 = 0.02 + 0.022 * sin(af1 * 5.0 + 4.0) + 0.01 * sin(af1 * 11.0 + 1.0);
    float nearTop = mix(near0, near1, t);
    float edge = fwidth(up);
    c = mix(c, uFarHills, 1.0 - smoothstep(farTop - edge, farTop, up));
    c = mix(c, uNearHills, 1.0 - smoothstep(nearTop - edge, nearTop, up));
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace

SkyColors skyColorsFor(glm::vec3 clearColor) {
    const glm::vec3 haze{0.93f, 0.90f, 0.80f};
    const glm::vec3 horizon = glm::mix(clearColor, haze, 0.6f);
    return {clearColor, horizon, glm::mix(glm::vec3(0.44f, 0.58f, 0.40f), horizon, 0.55f),
            glm::mix(glm::vec3(0.36f, 0.52f, 0.30f), horizon, 0.35f)};
}

bool SkyBackdrop::init(std::string* why) {
    std::string log;
    program_ = gl::buildProgram(kVertex, kFragment, &log);
    if (!program_) {
        if (why) *why = "sky shaders: " + log;
        return false;
    }
    const GLuint p = program_.id();
    camera_ = glGetUniformLocation(p, "uCamera");
    zenith_ = glGetUniformLocation(p, "uZenith");
    horizon_ = glGetUniformLocation(p, "uHorizon");
    farHills_ = glGetUniformLocation(p, "uFarHills");
    nearHills_ = glGetUniformLocation(p, "uNearHills");
    toSun_ = glGetUniformLocation(p, "uToSun");
    vao_ = gl::makeVertexArray();
    return true;
}

void SkyBackdrop::draw(const glm::mat4& view, const glm::mat4& projection, const SkyColors& colors,
                       glm::vec3 toSun) {
    // The view's rows are the camera's axes; GL cameras look down -z.
    const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
    const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
    const glm::vec3 back{view[0][2], view[1][2], view[2][2]};
    const float tanX = projection[0][0] != 0 ? 1.0f / projection[0][0] : 1.0f;
    const float tanY = projection[1][1] != 0 ? 1.0f / projection[1][1] : 1.0f;
    const glm::mat3 camera(right * tanX, up * tanY, -back);
    glUseProgram(program_.id());
    glUniformMatrix3fv(camera_, 1, GL_FALSE, &camera[0][0]);
    glUniform3fv(zenith_, 1, &colors.zenith[0]);
    glUniform3fv(horizon_, 1, &colors.horizon[0]);
    glUniform3fv(farHills_, 1, &colors.farHills[0]);
    glUniform3fv(nearHills_, 1, &colors.nearHills[0]);
    glUniform3fv(toSun_, 1, &toSun[0]);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace eng
