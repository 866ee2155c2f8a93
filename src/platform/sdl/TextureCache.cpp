/*
 * Turns a path into a GL texture name by lookup, then decode and upload on a miss. A first load
 * leaves its texture bound to GL_TEXTURE_2D, so a caller must bind what it needs after the call.
 */
#include "platform/sdl/TextureCache.h"

#include <spdlog/spdlog.h>

#include "platform/sdl/ImageIo.h"

namespace eng {

GLuint TextureCache::get(const std::string& path, bool repeat) {
    if (path.empty()) return 0;
    auto& textures = repeat ? repeating_ : clamped_;
    if (auto it = textures.find(path); it != textures.end()) return it->second.id();

    // The slot goes in before the load: a failed load leaves its empty handle behind, and the next
    // call for the path ends at the lookup above.
    gl::Texture& slot = textures[path];
    PixelImage image;
    if (!loadImage(root_ + "/" + path, &image)) {
        spdlog::warn("texture {} not found under {}; drawing its colour only", path, root_);
        return 0;
    }
    slot = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, slot.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return slot.id();
}

}  // namespace eng
