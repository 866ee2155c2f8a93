#include "platform/sdl/SkyBackdrop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {
namespace {

// The dome is geometry: each vertex carries its direction and how much of each sky colour it
// takes, so a sky pixel costs one interpolated colour. Only the sun's small disc works
// per pixel, on a quad of its own.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aDirection;
layout(location = 1) in vec4 aWeights;  // horizon, zenith, far hills, near hills
layout(location = 2) in float aGlow;     // takes the sun's glow (the open sky does)
layout(location = 3) in float aFloor;    // on the dome's lowest edge, which uFloor places
uniform mat4 uViewProj;  // rotation only: the dome moves with the eye
uniform vec3 uZenith, uHorizon, uFarHills, uNearHills, uToSun;
uniform float uFloor;  // sine of the lowest elevation the dome reaches down to
out vec3 vColor;
void main() {
    vec3 d = aDirection;
    if (aFloor > 0.5) d = vec3(normalize(d.xz) * sqrt(1.0 - uFloor * uFloor), uFloor).xzy;
    vec3 c = uHorizon * aWeights.x + uZenith * aWeights.y + uFarHills * aWeights.z +
             uNearHills * aWeights.w;
    float sun = max(dot(normalize(d), uToSun), 0.0);
    float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4;
    c += aGlow * vec3(1.0, 0.92, 0.75) * 0.25 * s8 * s4;
    vColor = c;
    // On the far plane, where the depth test leaves it only the pixels nothing covers.
    gl_Position = (uViewProj * vec4(d, 0.0)).xyww;
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The sun's disc: a quad around its direction, added to the sky under it.
constexpr const char* kSunVertex = R"(#version 300 es
uniform mat4 uViewProj;
uniform vec3 uToSun, uSide, uUp;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vDirection = uToSun + p.x * uSide + p.y * uUp;
    gl_Position = (uViewProj * vec4(vDirection, 0.0)).xyww;
}
)";

constexpr const char* kSunFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uToSun;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    // Not over the hills, which stand in front of it.
    float s = max(dot(d, uToSun), 0.0) * step(0.1, d.y);
    // s to the 400th by squaring: 400 = 256 + 128 + 16.
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    float s64 = s32 * s32, s128 = s64 * s64, s256 = s128 * s128;
    fragColor = vec4(vec3(1.0, 0.92, 0.75) * 0.5 * s256 * s128 * s16, 0.0);
}
)";

constexpr float kFacets = 18.0f;  // hill outline corners per radian of the compass
constexpr float kPi = 3.14159265f;

// Heights of the two hill rows above the horizon (sine of the elevation) at a compass angle,
// as sums of a few waves, straight between the facet corners.
float farHills(float a) {
    return 0.055f + 0.03f * std::sin(a * 3.0f + 0.7f) + 0.015f * std::sin(a * 7.0f + 2.1f);
}
float nearHills(float a) {
    return 0.02f + 0.022f * std::sin(a * 5.0f + 4.0f) + 0.01f * std::sin(a * 11.0f + 1.0f);
}
float faceted(float (*hills)(float), float a) {
    const float f = std::floor(a * kFacets);
    const float t = a * kFacets - f;
    return hills(f / kFacets) * (1.0f - t) + hills((f + 1.0f) / kFacets) * t;
}

glm::vec3 direction(float a, float up) {
    const float flat = std::sqrt(std::max(1.0f - up * up, 0.0f));
    return {std::cos(a) * flat, up, std::sin(a) * flat};
}

float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

SkyColors skyColorsFor(glm::vec3 clearColor) {
    const glm::vec3 haze{0.93f, 0.90f, 0.80f};
    const glm::vec3 horizon = glm::mix(clearColor, haze, 0.6f);
    return {clearColor, horizon, glm::mix(glm::vec3(0.44f, 0.58f, 0.40f), horizon, 0.55f),
            glm::mix(glm::vec3(0.36f, 0.52f, 0.30f), horizon, 0.35f)};
}

std::vector<SkyBackdrop::Vertex> SkyBackdrop::buildDome() {
    // Columns at the facet corners from -pi to pi, with the seam where the angle wraps.
    std::vector<float> angles{-kPi};
    for (int k = static_cast<int>(std::ceil(-kPi * kFacets)); k / kFacets < kPi; ++k)
        if (k / kFacets > -kPi) angles.push_back(static_cast<float>(k) / kFacets);
    angles.push_back(kPi);
    std::vector<Vertex> out;
    const auto quad = [&](const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
        out.insert(out.end(), {a, b, c, a, c, d});
    };
    // Three layers that meet without overlapping, each pixel shaded once: the near row of
    // hills from a floor the draw places (the ground covers the view below it) up to its
    // outline, the far row from there up to its own outline where that stands higher, and
    // the open sky from the higher outline up, in rings close enough that the gradient's
    // curve and the sun's glow stay smooth.
    constexpr float kAboveHills = 0.15f;  // over the highest outline
    std::vector<float> rings;
    for (int i = 3; i <= 10; ++i) rings.push_back(0.05f * static_cast<float>(i));
    rings.insert(rings.end(), {0.65f, 0.8f, 0.92f, 1.0f});
    const auto sky = [](float a, float up) {
        const float t = smooth(0.0f, 0.5f, up);
        return Vertex{direction(a, up), {1.0f - t, t, 0, 0}, 1.0f, 0.0f};
    };
    const auto hill = [](float a, float up, bool near, bool floor = false) {
        return Vertex{direction(a, up),
                      {0, 0, near ? 0.0f : 1.0f, near ? 1.0f : 0.0f},
                      0.0f,
                      floor ? 1.0f : 0.0f};
    };
    // The open sky above the hills needs fewer columns than their outline.
    constexpr size_t kSkyEvery = 2;
    std::vector<char> skyColumn(angles.size(), 0);
    for (size_t i = 0; i + 1 < angles.size(); i += kSkyEvery) {
        const size_t j = std::min(i + kSkyEvery, angles.size() - 1);
        skyColumn[i] = skyColumn[j] = 1;
        const float a0 = angles[i], a1 = angles[j];
        for (size_t r = 0; r + 1 < rings.size(); ++r)
            quad(sky(a0, rings[r]), sky(a0, rings[r + 1]), sky(a1, rings[r + 1]),
                 sky(a1, rings[r]));
    }
    struct Corner {
        float angle, near, far;
        bool skyColumn;
    };
    // Between two of the open sky's columns its lowest edge is a straight chord, which bows
    // up from the ring: the band under it reaches a little higher at the columns in between,
    // so the two overlap by a hair rather than leave a crack.
    const auto bandTop = [&](const Corner& c) {
        return sky(c.angle, c.skyColumn ? kAboveHills : kAboveHills + 0.003f);
    };
    const auto column = [&](const Corner& p, const Corner& q) {
        quad(hill(p.angle, kDeepestFloor, true, true), hill(p.angle, p.near, true),
             hill(q.angle, q.near, true), hill(q.angle, kDeepestFloor, true, true));
        const float topP = std::max(p.far, p.near), topQ = std::max(q.far, q.near);
        if (topP > p.near || topQ > q.near)
            quad(hill(p.angle, p.near, false), hill(p.angle, topP, false),
                 hill(q.angle, topQ, false), hill(q.angle, q.near, false));
        quad(sky(p.angle, topP), bandTop(p), bandTop(q), sky(q.angle, topQ));
    };
    // Each column's outline heights once, so the layers either side of it share their
    // corners exactly; at the seam where the angle wraps, each side takes its own facet.
    std::vector<Corner> corners;
    for (size_t i = 0; i < angles.size(); ++i) {
        const float at = i == 0                   ? angles[i] + 1e-5f
                         : i + 1 == angles.size() ? angles[i] - 1e-5f
                                                  : angles[i];
        corners.push_back(
            {angles[i], faceted(nearHills, at), faceted(farHills, at), skyColumn[i] != 0});
    }
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const Corner &p = corners[i], &q = corners[i + 1];
        const float a0 = p.angle, a1 = q.angle;
        // Where one row's outline crosses the other's, a column of its own.
        const float d0 = p.far - p.near, d1 = q.far - q.near;
        if ((d0 > 0) != (d1 > 0) && d0 != d1 && d0 != 0 && d1 != 0) {
            const float t = d0 / (d0 - d1);
            const float cross = p.near + t * (q.near - p.near);
            const Corner c{a0 + t * (a1 - a0), cross, cross, false};
            column(p, c);
            column(c, q);
        } else {
            column(p, q);
        }
    }
    return out;
}

bool SkyBackdrop::init(std::string* why) {
    std::string log;
    program_ = gl::buildProgram(kVertex, kFragment, &log);
    sunProgram_ = gl::buildProgram(kSunVertex, kSunFragment, &log);
    if (!program_ || !sunProgram_) {
        if (why) *why = "sky shaders: " + log;
        return false;
    }
    const GLuint p = program_.id();
    viewProj_ = glGetUniformLocation(p, "uViewProj");
    zenith_ = glGetUniformLocation(p, "uZenith");
    horizon_ = glGetUniformLocation(p, "uHorizon");
    farHills_ = glGetUniformLocation(p, "uFarHills");
    nearHills_ = glGetUniformLocation(p, "uNearHills");
    toSun_ = glGetUniformLocation(p, "uToSun");
    floor_ = glGetUniformLocation(p, "uFloor");
    const GLuint s = sunProgram_.id();
    sunViewProj_ = glGetUniformLocation(s, "uViewProj");
    sunToSun_ = glGetUniformLocation(s, "uToSun");
    sunSide_ = glGetUniformLocation(s, "uSide");
    sunUp_ = glGetUniformLocation(s, "uUp");

    const std::vector<Vertex> dome = buildDome();
    count_ = static_cast<GLsizei>(dome.size());
    vao_ = gl::makeVertexArray();
    vbo_ = gl::makeBuffer();
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.size() * sizeof(Vertex)),
                 dome.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, direction)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, weights)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, glow)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, floor)));
    glBindVertexArray(0);
    sunVao_ = gl::makeVertexArray();
    return true;
}

void SkyBackdrop::draw(const glm::mat4& view, const glm::mat4& projection, const SkyColors& colors,
                       glm::vec3 toSun, float floor) {
    const glm::mat4 viewProj = projection * glm::mat4(glm::mat3(view));
    glUseProgram(program_.id());
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(zenith_, 1, &colors.zenith[0]);
    glUniform3fv(horizon_, 1, &colors.horizon[0]);
    glUniform3fv(farHills_, 1, &colors.farHills[0]);
    glUniform3fv(nearHills_, 1, &colors.nearHills[0]);
    glUniform3fv(toSun_, 1, &toSun[0]);
    glUniform1f(floor_, std::clamp(floor, kDeepestFloor, kHighestFloor));
    glDepthMask(GL_FALSE);
    const bool cull = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_.id());
    glDrawArrays(GL_TRIANGLES, 0, count_);

    // The disc fades to nothing 9 degrees from the sun's middle.
    if (toSun.y > 0.0f) {
        const glm::vec3 helper =
            std::abs(toSun.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const float reach = std::tan(glm::radians(9.0f));
        const glm::vec3 side = glm::normalize(glm::cross(toSun, helper)) * reach;
        const glm::vec3 up = glm::normalize(glm::cross(side, toSun)) * reach;
        glUseProgram(sunProgram_.id());
        glUniformMatrix4fv(sunViewProj_, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3fv(sunToSun_, 1, &toSun[0]);
        glUniform3fv(sunSide_, 1, &side[0]);
        glUniform3fv(sunUp_, 1, &up[0]);
        const bool blend = glIsEnabled(GL_BLEND);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glBindVertexArray(sunVao_.id());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (!blend) glDisable(GL_BLEND);
    }
    if (cull) glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace eng
