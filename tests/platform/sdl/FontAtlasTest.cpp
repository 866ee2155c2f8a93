#include "platform/sdl/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace eng {
namespace {

TEST(SdlUtf8, DecodesCodePointsAndReplacesBrokenBytes) {
    struct Case {
        const char* text;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"Hay", {'H', 'a', 'y'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"\xE2\x82\xAC"
         "5",
         {0x20AC, '5'}},
        {"\xF0\x9F\x9A\x9C", {0x1F69C}},
        {"a\xE2\x82", {'a', 0xFFFD}},  // cut short at the end
        {"\xC3(", {0xFFFD, '('}},      // continuation byte missing
        {"\xFF"
         "b",
         {0xFFFD, 'b'}},  // never a lead byte
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

class SdlFont : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(font.load(std::string(FD_ASSETS_DIR) + "/fonts/DejaVuSans-Bold.ttf", &why))
            << why;
    }
    // Glyph rows, by the top of an 'x'-height-free measure: the baseline-bound bottoms.
    static std::set<int> rows(const std::vector<GlyphQuad>& quads) {
        std::set<int> tops;
        for (const auto& q : quads) tops.insert(static_cast<int>(std::lround(q.y1 / 10.0f)));
        return tops;
    }
    FontAtlas font;
};

TEST_F(SdlFont, MissingFileIsAnErrorWithAReason) {
    FontAtlas missing;
    std::string why;
    EXPECT_FALSE(missing.load("/nonexistent/font.ttf", &why));
    EXPECT_NE(why.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(missing.loaded());
    std::vector<GlyphQuad> quads;
    missing.layout("text", 24, {0, 0, 100, 40}, TextAlign::Left, quads);
    EXPECT_TRUE(quads.empty());
}

// The atlas stops below its last glyph: every glyph of every size must still lie inside it,
// and its image must be as big as it says.
TEST_F(SdlFont, EveryGlyphLiesInsideTheAtlas) {
    EXPECT_EQ(font.pixels().size(),
              static_cast<size_t>(font.atlasWidth()) * static_cast<size_t>(font.atlasHeight()));
    // ASCII, Latin-1 (two UTF-8 bytes each) and the symbols the shop and rewards use.
    std::string all;
    for (char c = 33; c < 127; ++c) all += c;
    for (int c = 161; c < 256; ++c) {
        all += static_cast<char>(0xC0 | (c >> 6));
        all += static_cast<char>(0x80 | (c & 0x3F));
    }
    all += "\xE2\x80\x93\xE2\x80\x94\xE2\x80\x9C\xE2\x80\xA6\xE2\x82\xAC\xE2\x86\x92"
           "\xE2\x98\x85\xE2\x9C\x93\xEF\xBF\xBD";
    float bottom = 0;
    for (float size : {16.0f, 24.0f, 32.0f, 48.0f, 64.0f, 96.0f}) {
        std::vector<GlyphQuad> quads;
        font.layout(all, size, {0, 0, 0, 0}, TextAlign::Left, quads);
        ASSERT_FALSE(quads.empty());
        for (const GlyphQuad& q : quads) {
            EXPECT_LE(q.s1, 1.0f) << size;
            EXPECT_LE(q.t1, 1.0f) << size;
            bottom = std::max(bottom, q.t1);
        }
    }
    // ...and no more than a few rows of it lie below them all.
    EXPECT_GT(bottom * static_cast<float>(font.atlasHeight()),
              static_cast<float>(font.atlasHeight()) - 8);
}

TEST_F(SdlFont, WidthScalesWithSizeAcrossAndBeyondTheBakedSizes) {
    const float base = font.lineWidth("Harvest 123", 24);
    ASSERT_GT(base, 50);
    for (float size : {12.0f, 30.0f, 48.0f, 140.0f})
        EXPECT_NEAR(font.lineWidth("Harvest 123", size) / base, size / 24, 0.06f) << size;
    EXPECT_GT(font.lineWidth("WWW", 24), font.lineWidth("iii", 24) * 1.5f);
}

TEST_F(SdlFont, LongTextWrapsAtSpacesInsideTheRect) {
    const ScreenRect rect{100, 200, 160, 300};
    std::vector<GlyphQuad> quads;
    font.layout("plough the field then sow the seed", 24, rect, TextAlign::Left, quads);
    ASSERT_FALSE(quads.empty());
    EXPECT_GE(rows(quads).size(), 3u);
    float top = 1e9f, bottom = -1e9f;
    for (const auto& q : quads) {
        EXPECT_GE(q.x0, rect.x - 2);
        EXPECT_LE(q.x1, rect.x + rect.w + 2);
        top = std::min(top, q.y0);
        bottom = std::max(bottom, q.y1);
        EXPECT_LT(q.s0, q.s1);
        EXPECT_LT(q.t0, q.t1);
    }
    // The block of lines sits in the middle of the rect.
    EXPECT_NEAR((top + bottom) * 0.5f, rect.y + rect.h * 0.5f, font.lineHeight(24) * 0.5f);
}

TEST_F(SdlFont, NewlinesBreakEvenWithoutAWidthAndUnknownCharactersStillShow) {
    std::vector<GlyphQuad> quads;
    font.layout("Day 1\nDay 2", 24, {0, 0, 0, 100}, TextAlign::Left, quads);
    EXPECT_EQ(rows(quads).size(), 2u);
    EXPECT_EQ(quads.size(), 8u);  // spaces and the newline draw nothing

    quads.clear();
    font.layout("\xE4\xB8\xAD", 24, {0, 0, 100, 40}, TextAlign::Left, quads);
    EXPECT_EQ(quads.size(), 1u) << "a character outside the atlas draws as a replacement mark";
}

}  // namespace
}  // namespace eng
