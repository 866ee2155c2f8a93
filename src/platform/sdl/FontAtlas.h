#pragma once
// The UI font: one TTF baked into a single-channel glyph atlas at a few pixel sizes, and the
// text layout (lines, wrapping, alignment) that turns a label into glyph quads.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"

namespace eng {

struct GlyphQuad {
    float x0, y0, x1, y1;  // screen pixels, y down
    float s0, t0, s1, t1;  // atlas coordinates
};

class FontAtlas {
  public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads and bakes the font; false with a reason if the file is missing or not a font.
    bool load(const std::string& ttfPath, std::string* why);
    bool loaded() const { return !baked_.empty(); }

    int atlasWidth() const { return width_; }
    int atlasHeight() const { return height_; }
    // One byte a texel; empty after releasePixels.
    const std::vector<unsigned char>& pixels() const { return pixels_; }
    // Frees the atlas image once a texture holds it; layout goes on working.
    void releasePixels() { std::vector<unsigned char>().swap(pixels_); }

    float lineHeight(float fontSize) const;
    float lineWidth(std::string_view utf8, float fontSize) const;  // one line, no wrapping

    // Lays the text out in rect: lines broken at '\n' and wrapped at spaces to the rect's
    // width, each line aligned, the block centred vertically. Appends to out.
    void layout(const std::string& utf8, float fontSize, const ScreenRect& rect, TextAlign align,
                std::vector<GlyphQuad>& out) const;

  private:
    struct Baked;
    const Baked& bakedFor(float fontSize) const;
    int glyphIndex(std::uint32_t codepoint) const;
    float advance(const Baked& baked, int glyph, float scale) const;

    std::vector<unsigned char> pixels_;
    int width_ = 0, height_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // per pixel of font size
    std::vector<std::uint32_t> codepoints_;
    std::unordered_map<std::uint32_t, int> indexOf_;
    std::vector<std::unique_ptr<Baked>> baked_;  // ascending size
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<std::uint32_t> decodeUtf8(std::string_view text);

}  // namespace eng
