#pragma once
// The horizon behind the scene: a sky gradient from haze to the camera's colour and two
// rows of distant low-poly hills, drawn only where no mesh covers the view.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/sdl/GlHandles.h"

namespace eng {

struct SkyColors {
    glm::vec3 zenith, horizon, farHills, nearHills;
};

// The camera's clear colour is the sky overhead; the haze (and the fog) are lighter and warmer.
SkyColors skyColorsFor(glm::vec3 clearColor);

class SkyBackdrop {
  public:
    bool init(std::string* why);
    // The dome reaches down to `floor` (the sine of an elevation, kept between the two
    // below): the ground covers every view below it.
    static constexpr float kDeepestFloor = -0.3f, kHighestFloor = -0.05f;
    // Expects depth testing on against a cleared (1.0) depth buffer; writes no depth.
    void draw(const glm::mat4& view, const glm::mat4& projection, const SkyColors& colors,
              glm::vec3 toSun, float floor = kDeepestFloor);

    struct Vertex {
        glm::vec3 direction;
        glm::vec4 weights;  // of the horizon, zenith, far and near hill colours
        float glow;
        float floor;  // 1 on the lowest edge, which the draw moves to its floor
    };
    // The dome's triangles: the open sky in rings, the two hill rows over it.
    static std::vector<Vertex> buildDome();

  private:
    gl::Program program_, sunProgram_;
    gl::VertexArray vao_, sunVao_;  // the sun's quad comes from gl_VertexID
    gl::Buffer vbo_;
    GLsizei count_ = 0;
    GLint viewProj_ = -1, zenith_ = -1, horizon_ = -1, farHills_ = -1, nearHills_ = -1, toSun_ = -1,
          floor_ = -1;
    GLint sunViewProj_ = -1, sunToSun_ = -1, sunSide_ = -1, sunUp_ = -1;
};

}  // namespace eng
