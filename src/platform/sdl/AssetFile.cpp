/*
 * Sizes the buffer from the length SDL reports, then fills it in one read.
 */
#include "platform/sdl/AssetFile.h"

#include <SDL.h>

namespace eng {

bool readAssetFile(const std::string& path, std::vector<unsigned char>* out) {
    out->clear();
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return false;
    const Sint64 size = SDL_RWsize(file);
    // A negative size is an SDL error; an empty file succeeds with *out empty.
    bool ok = size >= 0;
    if (ok) {
        out->resize(static_cast<size_t>(size));
        ok = size == 0 || SDL_RWread(file, out->data(), 1, out->size()) == out->size();
    }
    SDL_RWclose(file);
    if (!ok) out->clear();
    return ok;
}

}  // namespace eng
