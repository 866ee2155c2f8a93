#pragma once
// Textures loaded on first use from files under the assets folder and kept for the
// backend's life. A file that cannot be read is remembered as missing, so it costs one
// warning, not one disk access a frame.
#include <string>
#include <unordered_map>

#include "platform/sdl/GlHandles.h"

namespace eng {

class TextureCache {
  public:
    explicit TextureCache(std::string assetsDir) : root_(std::move(assetsDir)) {}

    // GL name of the texture, or 0 if the file is missing or unreadable. Meshes repeat their
    // textures; UI sprites clamp so their edges do not bleed.
    GLuint get(const std::string& path, bool repeat);

    const std::string& root() const { return root_; }

  private:
    std::string root_;
    // Looked up every draw: keyed by the plain path, one map per wrap mode.
    std::unordered_map<std::string, gl::Texture> repeating_, clamped_;
};

}  // namespace eng
