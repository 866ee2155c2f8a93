#pragma once
// Depth from the sun over the part of the ground the camera looks at, for the top quality
// level. Made on first use, so the lower levels never pay its memory.
#include <glm/glm.hpp>
#include <string>

#include "platform/sdl/GlHandles.h"

namespace eng {

class ShadowMap {
  public:
    static constexpr int kSize = 1024;

    // The sun's view-projection covering a square of the ground ahead of the camera.
    static glm::mat4 lightMatrix(glm::vec3 toSun, const glm::mat4& cameraView,
                                 glm::vec3 cameraPosition);

    // Binds the map's framebuffer, clears it and makes the depth program (instanced, as the
    // lit one) current; false if the map cannot be made.
    bool begin(const glm::mat4& lightViewProj, std::string* why);
    GLuint texture() const { return depth_.id(); }
    // Makes the map and its program ahead of its first use; a failure shows at begin.
    void prepare();

  private:
    bool create(std::string* why);

    gl::Framebuffer fbo_;
    gl::Texture depth_;
    gl::Program program_;
    GLint viewProj_ = -1;
    bool failed_ = false;
};

}  // namespace eng
