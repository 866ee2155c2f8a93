#include "platform/sdl/ShadowMap.h"

#include <spdlog/spdlog.h>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aWorld;  // per instance
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aWorld * vec4(aPosition, 1.0); }
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

constexpr float kHalfWidth = 40.0f;  // metres either side of the covered square's centre
constexpr float kAhead = 22.0f;      // how far ahead of the camera the square is centred
constexpr float kSunDistance = 120.0f;

}  // namespace

glm::mat4 ShadowMap::lightMatrix(glm::vec3 toSun, const glm::mat4& cameraView,
                                 glm::vec3 cameraPosition) {
    const glm::vec3 back{cameraView[0][2], cameraView[1][2], cameraView[2][2]};
    glm::vec2 ahead{-back.x, -back.z};
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec2(0);
    glm::vec3 centre{cameraPosition.x + ahead.x * kAhead, 0, cameraPosition.z + ahead.y * kAhead};
    const glm::vec3 up = std::abs(toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(centre + toSun * kSunDistance, centre, up);
    // Move the square in whole texels so edges do not crawl as the camera drives.
    const float texel = 2.0f * kHalfWidth / static_cast<float>(kSize);
    glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    const glm::vec2 snap{std::round(origin.x / texel) * texel - origin.x,
                         std::round(origin.y / texel) * texel - origin.y};
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0)) * view;
    const glm::mat4 proj =
        glm::ortho(-kHalfWidth, kHalfWidth, -kHalfWidth, kHalfWidth, 1.0f, kSunDistance * 2.0f);
    return proj * view;
}

bool ShadowMap::create(std::string* why) {
    std::string log;
    program_ = gl::buildProgram(kVertex, kFragment, &log);
    if (!program_) {
        if (why) *why = "shadow shaders: " + log;
        return false;
    }
    viewProj_ = glGetUniformLocation(program_.id(), "uViewProj");
    depth_ = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, depth_.id());
    // 16 bits over the sun's 240 m of depth are steps of 4 mm, far finer than the bias: half
    // the memory of a 24-bit map, which a software renderer keeps in 32.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering with comparison gives a soft 2x2 edge for free where drivers offer it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    fbo_ = gl::makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        if (why) *why = "the shadow map's framebuffer is incomplete";
        return false;
    }
    return true;
}

void ShadowMap::prepare() {
    std::string why;
    if (!failed_ && !fbo_ && !create(&why)) {
        failed_ = true;
        spdlog::error("no shadow map, blob shadows instead: {}", why);
    }
}

bool ShadowMap::begin(const glm::mat4& lightViewProj, std::string* why) {
    if (failed_) return false;
    if (!fbo_ && !create(why)) {
        failed_ = true;
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
    glViewport(0, 0, kSize, kSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(program_.id());
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, &lightViewProj[0][0]);
    return true;
}

}  // namespace eng
