/*
 * Bakes one fixed character set at several sizes into a single-channel texture, then turns UTF-8
 * text into textured quads. load() has to succeed first: it fills the metrics, the code point
 * index and the packed glyph tables that measuring and layout share. Both of those decode the
 * text, pick a baked size with bakedFor() and scale its advances to the requested size, so widths
 * from lineWidth() agree with the lines that layout() places.
 */
#include "platform/sdl/FontAtlas.h"

#include "platform/sdl/AssetFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {
namespace {

// Sizes baked into the atlas; other sizes scale the nearest larger one (or the largest).
constexpr float kBakedSizes[] = {16, 24, 32, 48, 64, 96};
constexpr int kMaxAtlasSide = 4096;

// The list must keep 0xFFFD: glyphIndex() falls back to it with at(), which throws if it is
// absent.
std::vector<std::uint32_t> atlasCodepoints() {
    std::vector<std::uint32_t> list;
    for (std::uint32_t c = 32; c < 127; ++c) list.push_back(c);
    for (std::uint32_t c = 160; c < 256; ++c) list.push_back(c);
    // Punctuation, currency and symbols that shop and reward texts use.
    for (std::uint32_t c :
         {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2122u,
          0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2713u, 0xFFFDu})
        list.push_back(c);
    return list;
}

}  // namespace

// One baked size. Entries in chars follow the order of codepoints_, so one glyph index works for
// every size.
struct FontAtlas::Baked {
    float size = 0;
    std::vector<stbtt_packedchar> chars;
};

// Defined here, where Baked is complete, because the unique_ptrs to it need its full type to be
// destroyed.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

// The lead byte gives the number of continuation bytes, and each of those adds six bits: E2 82 AC
// starts as 2, becomes 0x82, then 0x20AC. Malformed input yields U+FFFD instead of failing.
std::vector<std::uint32_t> decodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1Fu;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0Fu;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07u;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text becomes a single U+FFFD and ends the decoding.
        if (i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3
        // 41 gives U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

bool FontAtlas::load(const std::string& ttfPath, std::string* why) {
    // Only the baking reads the font file: the glyph metrics it leaves are all layout needs.
    std::vector<unsigned char> fontData;
    if (!readAssetFile(ttfPath, &fontData)) {
        if (why) *why = "cannot open font " + ttfPath;
        return false;
    }
    stbtt_fontinfo info;
    if (fontData.empty() || !stbtt_InitFont(&info, fontData.data(), 0)) {
        if (why) *why = ttfPath + " is not a TrueType font";
        fontData.clear();
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Metrics are kept per pixel of font size. With ascent 1500, descent -500 and gap 200 the unit
    // is 1/2000, giving 0.75, -0.25 and 0.1, so size 20 has a line height of 22.
    const float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);
    ascent_ = static_cast<float>(ascent) * unit;
    descent_ = static_cast<float>(descent) * unit;
    lineGap_ = static_cast<float>(gap) * unit;

    codepoints_ = atlasCodepoints();
    indexOf_.clear();
    for (size_t i = 0; i < codepoints_.size(); ++i) indexOf_[codepoints_[i]] = static_cast<int>(i);
    std::vector<int> cps(codepoints_.begin(), codepoints_.end());

    // Grow the atlas until every size fits.
    for (int w = 1024, h = 1024; h <= kMaxAtlasSide; h *= 2) {
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_pack_context pack;
        // Stride 0 means tightly packed rows; the padding of 2 keeps neighbouring glyphs from
        // bleeding into each other under filtering.
        if (!stbtt_PackBegin(&pack, pixels.data(), w, h, 0, 2, nullptr)) break;
        std::vector<std::unique_ptr<Baked>> baked;
        std::vector<stbtt_pack_range> ranges;
        for (float size : kBakedSizes) {
            auto b = std::make_unique<Baked>();
            b->size = size;
            b->chars.resize(cps.size());
            stbtt_pack_range r{};
            r.font_size = size;
            r.array_of_unicode_codepoints = cps.data();
            r.num_chars = static_cast<int>(cps.size());
            // stb writes the glyph data through this pointer during packing, so chars must not be
            // resized after this.
            r.chardata_for_range = b->chars.data();
            ranges.push_back(r);
            baked.push_back(std::move(b));
        }
        const int ok = stbtt_PackFontRanges(&pack, fontData.data(), 0, ranges.data(),
                                            static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        if (ok) {
            // The rows below the last glyph hold nothing: a texture that stops there is smaller.
            int used = 1;
            for (const auto& b : baked)
                for (const stbtt_packedchar& c : b->chars) used = std::max(used, c.y1 + 1);
            // Rounds the height up to a multiple of 4, capped at h: a lowest y1 of 700 gives 701,
            // then 704.
            used = std::min(h, (used + 3) & ~3);
            // Rows are contiguous, so shrinking the vector drops only the bottom ones and leaves
            // the glyph coordinates valid.
            pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(used));
            pixels.shrink_to_fit();
            pixels_ = std::move(pixels);
            width_ = w;
            height_ = used;
            baked_ = std::move(baked);
            return true;
        }
        // The sizes tried are 1024x1024, 1024x2048 and 2048x4096, as the width doubles only after
        // a try that was taller than wide.
        if (w < h) w *= 2;
    }
    if (why)
        *why = "font atlas for " + ttfPath + " does not fit in " + std::to_string(kMaxAtlasSide);
    return false;
}

// Relies on kBakedSizes ascending: size 20 takes 24 and shrinks it, while 120 enlarges 96. The
// 0.01 absorbs float error. baked_ must not be empty, hence the loaded() checks in the callers.
const FontAtlas::Baked& FontAtlas::bakedFor(float fontSize) const {
    for (const auto& b : baked_)
        if (b->size >= fontSize - 0.01f) return *b;
    return *baked_.back();
}

int FontAtlas::glyphIndex(std::uint32_t codepoint) const {
    if (auto it = indexOf_.find(codepoint); it != indexOf_.end()) return it->second;
    return indexOf_.at(0xFFFD);
}

float FontAtlas::advance(const Baked& baked, int glyph, float scale) const {
    return baked.chars[static_cast<size_t>(glyph)].xadvance * scale;
}

float FontAtlas::lineHeight(float fontSize) const {
    return (ascent_ - descent_ + lineGap_) * fontSize;
}

// Measures a single line: there is no wrapping, and a newline counts as the replacement glyph.
float FontAtlas::lineWidth(std::string_view utf8, float fontSize) const {
    if (!loaded()) return 0;
    const Baked& baked = bakedFor(fontSize);
    const float scale = fontSize / baked.size;
    float w = 0;
    for (std::uint32_t cp : decodeUtf8(utf8)) w += advance(baked, glyphIndex(cp), scale);
    return w;
}

// Appends to out without clearing it. The lines are broken first, because centring the block
// vertically needs their count.
void FontAtlas::layout(const std::string& utf8, float fontSize, const ScreenRect& rect,
                       TextAlign align, std::vector<GlyphQuad>& out) const {
    if (!loaded() || utf8.empty() || fontSize <= 0) return;
    const Baked& baked = bakedFor(fontSize);
    const float scale = fontSize / baked.size;
    const std::vector<std::uint32_t> text = decodeUtf8(utf8);

    // Break into lines: [begin, end) ranges of code points, with their widths.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    // A rect without width turns wrapping off.
    const float maxWidth = rect.w > 0 ? rect.w : INFINITY;
    size_t lineBegin = 0;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    // Runs one step past the end so that the last line is stored too.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back({lineBegin, i, width});
            lineBegin = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float a = advance(baked, glyphIndex(text[i]), scale);
        if (text[i] == ' ') {
            lastSpace = i;
            // Taken before the space is added, so a wrapped line is aligned without its trailing
            // space.
            widthAtSpace = width;
        } else if (width + a > maxWidth && lastSpace != SIZE_MAX) {
            // Wrap at the last space; the word so far moves to the next line.
            lines.push_back({lineBegin, lastSpace, widthAtSpace});
            // With 10-pixel glyphs and a width of 50, "ab cdef" overflows at 'e': "ab" is stored
            // with width 20, and the new line restarts with "cd", also 20, before 'e' is added.
            lineBegin = lastSpace + 1;
            width = 0;
            for (size_t k = lineBegin; k < i; ++k)
                width += advance(baked, glyphIndex(text[k]), scale);
            // Without a space to break at, a word wider than the rect runs over instead of being
            // split.
            lastSpace = SIZE_MAX;
        }
        width += a;
    }

    const float lineH = lineHeight(fontSize);
    const float blockH = lineH * static_cast<float>(lines.size());
    const float top = rect.y + (rect.h - blockH) * 0.5f;
    // At a baked size, starting the line on whole pixels keeps the glyphs sharp; scaled text is
    // resampled anyway, so it keeps its exact position.
    const bool snap = std::abs(scale - 1.0f) < 1e-3f;
    const float invW = 1.0f / static_cast<float>(width_), invH = 1.0f / static_cast<float>(height_);
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float x = rect.x;
        if (align == TextAlign::Center) x += (rect.w - line.width) * 0.5f;
        if (align == TextAlign::Right) x += rect.w - line.width;
        float baseline = top + ascent_ * fontSize + lineH * static_cast<float>(n);
        if (snap) {
            x = std::round(x);
            baseline = std::round(baseline);
        }
        for (size_t i = line.begin; i < line.end; ++i) {
            const int g = glyphIndex(text[i]);
            const stbtt_packedchar& c = baked.chars[static_cast<size_t>(g)];
            // Glyphs without area, such as the space, emit no quad but still advance x.
            if (c.x1 > c.x0 && c.y1 > c.y0) {
                out.push_back({x + c.xoff * scale, baseline + c.yoff * scale, x + c.xoff2 * scale,
                               baseline + c.yoff2 * scale, c.x0 * invW, c.y0 * invH, c.x1 * invW,
                               c.y1 * invH});
            }
            x += c.xadvance * scale;
        }
    }
}

}  // namespace eng
