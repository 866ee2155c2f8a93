#pragma once
// The windowed backend: an SDL2 window with an OpenGL ES 3.0 context, SDL2_mixer audio, and
// mouse, touch, keyboard and gamepad input.
#include <memory>
#include <string>

#include "platform/Backend.h"

namespace eng {

// Opens the window. Returns nullptr and sets *why when there is no display or no GLES 3
// context. assetsDir holds fonts/, audio/ and the textures; empty looks for an assets folder
// beside the executable and up to two folders above it.
std::unique_ptr<Backend> makeSdlBackend(const WindowSettings& settings, std::string* why,
                                        const std::string& assetsDir = {});

}  // namespace eng
