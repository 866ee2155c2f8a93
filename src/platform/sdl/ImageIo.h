#pragma once
// PNG reading and writing for textures and screenshots.
#include <string>
#include <vector>

namespace eng {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // rows top to bottom, 4 bytes a pixel
};

// Any format stb_image reads, converted to RGBA. False (and *out untouched) on failure.
bool loadImage(const std::string& path, PixelImage* out);

// Writes rows top to bottom as an RGBA PNG.
bool writePng(const std::string& path, const PixelImage& image);

}  // namespace eng
