#pragma once
// A screen-space anti-aliasing pass: reads a single-sample scene image and softens its
// high-contrast edges along their direction while copying it to the bound framebuffer.
// Costs a fraction of the memory and fill of multisampled buffers on a software renderer.
#include <string>

#include "platform/sdl/GlHandles.h"

namespace eng {

class EdgeSmoothing {
  public:
    // Builds the program; false (with the compiler's log) if GL refuses it.
    bool init(std::string* why);
    bool ready() const { return static_cast<bool>(program_); }
    // Draws `scene` (a width x height texture, linearly filtered) over the whole viewport.
    void draw(GLuint scene, int width, int height) const;

  private:
    gl::Program program_;
    gl::VertexArray vao_;
    GLint texelLoc_ = -1, sceneLoc_ = -1;
};

}  // namespace eng
