#pragma once
// The horizon behind the scene: a sky gradient from haze to the camera's colour and two
// rows of distant low-poly hills, drawn only where no mesh covers the view.
#include <glm/glm.hpp>
#include <string>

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
    // Expects depth testing on against a cleared (1.0) depth buffer; writes no depth.
    void draw(const glm::mat4& view, const glm::mat4& projection, const SkyColors& colors,
              glm::vec3 toSun);

  private:
    gl::Program program_;
    gl::VertexArray vao_;  // attribute-less: the triangle comes from gl_VertexID
    GLint camera_ = -1, zenith_ = -1, horizon_ = -1, farHills_ = -1, nearHills_ = -1, toSun_ = -1;
};

}  // namespace eng
