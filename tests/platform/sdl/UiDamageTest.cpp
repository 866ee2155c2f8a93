/*
 * Checks the parts that let a frame repaint only what changed. UiDamage::update compares the items
 * and overlay with those of earlier calls and returns the rectangle to redraw in a buffer that is
 * `age` frames old; uiItemBounds says how far one item reaches. BackBufferAge finds that age by
 * having marks left in the buffers and read back. UiDamage and BackBufferAge keep state between
 * calls, so the order and number of calls in a test matter.
 */
#include "platform/sdl/UiDamage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/BackBufferAge.h"
#include "platform/sdl/FontAtlas.h"

namespace eng {
namespace {

constexpr int kW = 1280, kH = 720;
const ScreenRect kScreen{0, 0, kW, kH};

DrawUiItem box(ScreenRect r, glm::vec4 color = {0.2f, 0.5f, 0.9f, 1}) {
    DrawUiItem it;
    it.rect = r;
    it.color = color;
    return it;
}

bool contains(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
bool same(const ScreenRect& a, const ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
// One side at zero or below is enough: such a rect has nothing to paint.
bool none(const ScreenRect& r) {
    return r.w <= 0 || r.h <= 0;
}

// A menu-like stack: backdrop, a button, its label, a badge.
std::vector<DrawUiItem> menu() {
    DrawUiItem label;
    label.kind = DrawUiItem::Kind::Text;
    label.text = "START";
    label.rect = {460, 374, 360, 116};
    label.fontSize = 56;
    // The tests reach in by index, 1 for the button and 3 for the badge, so the order here must
    // hold.
    return {box(kScreen, {0.6f, 0.8f, 0.9f, 1}), box({460, 374, 360, 116}), label,
            box({24, 24, 250, 70})};
}

TEST(UiDamage, RepaintsWhereAnItemWasAndIsAndNothingElse) {
    UiDamage damage;
    std::vector<DrawUiItem> items = menu();
    // Age 1 means the buffer still holds the frame of the call before. The first call has no such
    // frame, so the whole screen is due.
    EXPECT_TRUE(same(damage.update(items, {}, kW, kH, 1), kScreen)) << "first frame";
    EXPECT_TRUE(none(damage.update(items, {}, kW, kH, 1))) << "nothing changed";

    items[3].rect.x += 100;  // the badge moves right
    // The badge spans x 24 to 274 before and 124 to 374 after, so the union is 350 wide.
    const ScreenRect moved = damage.update(items, {}, kW, kH, 1);
    EXPECT_TRUE(contains(moved, {24, 24, 350, 70})) << "old and new place";
    EXPECT_FALSE(contains(moved, {460, 374, 1, 1})) << "the button stays";
    // The union is 350 x 70 = 24500; the limit of 32000 leaves room for a small margin around it.
    EXPECT_LT(moved.w * moved.h, 400.0f * 80.0f);

    items[1].color.w = 0.5f;  // the button fades: its rect, not the label's screen
    const ScreenRect faded = damage.update(items, {}, kW, kH, 1);
    EXPECT_TRUE(contains(faded, items[1].rect));
    EXPECT_FALSE(contains(faded, {24, 24, 1, 1}));
}

TEST(UiDamage, AnOlderBufferGetsEveryChangeSinceItsFrame) {
    UiDamage damage;
    std::vector<DrawUiItem> items = menu();
    // The calls are frames 1 to 5, each painting a buffer that holds the frame two calls back.
    // Frame 4 gets the buffer of frame 2 and needs the changes of 3 and 4; frame 5 gets that of
    // frame 3 and needs only those of 4 and 5.
    damage.update(items, {}, kW, kH, 2);
    damage.update(items, {}, kW, kH, 2);
    items[3].rect.y += 10;
    damage.update(items, {}, kW, kH, 2);
    items[1].rect.y += 10;
    const ScreenRect both = damage.update(items, {}, kW, kH, 2);
    EXPECT_TRUE(contains(both, items[3].rect)) << "changed two frames ago";
    EXPECT_TRUE(contains(both, items[1].rect)) << "changed now";
    const ScreenRect recent = damage.update(items, {}, kW, kH, 2);
    EXPECT_TRUE(contains(recent, items[1].rect));
    EXPECT_FALSE(contains(recent, items[3].rect)) << "that buffer has seen the badge move";
}

TEST(UiDamage, WholeScreenWhenTheOldFrameIsUnknown) {
    struct Case {
        const char* what;
        void (*change)(std::vector<DrawUiItem>&, std::vector<std::string>&, int& w, UiDamage&);
        int age;
    };
    const Case cases[] = {
        {"an item more", [](auto& items, auto&, int&, UiDamage&) { items.push_back(box({})); },
         1},
        {"the overlay", [](auto&, auto& overlay, int&, UiDamage&) { overlay = {"fps 60"}; }, 1},
        {"a new size", [](auto&, auto&, int& w, UiDamage&) { w = 1000; }, 1},
        {"lost content", [](auto&, auto&, int&, UiDamage& d) { d.invalidate(); }, 1},
        {"age unknown", [](auto&, auto&, int&, UiDamage&) {}, 0},
        {"older than remembered", [](auto&, auto&, int&, UiDamage&) {}, UiDamage::kMaxAge + 1},
    };
    for (const Case& c : cases) {
        UiDamage damage;
        std::vector<DrawUiItem> items = menu();
        std::vector<std::string> overlay;
        int w = kW;
        damage.update(items, overlay, w, kH, 1);
        // A second call with the same items leaves nothing to repaint, so a whole screen after it
        // comes from the change or the age.
        damage.update(items, overlay, w, kH, 1);
        c.change(items, overlay, w, damage);
        const ScreenRect r = damage.update(items, overlay, w, kH, c.age);
        // `w` is read after the change, so the new size expects 1000 x 720.
        EXPECT_TRUE(same(r, {0, 0, static_cast<float>(w), kH})) << c.what;
    }
}

TEST(UiDamage, BoundsReachWhatAnItemDraws) {
    FontAtlas font;
    std::string why;
    ASSERT_TRUE(font.load(std::string(FD_ASSETS_DIR) + "/fonts/DejaVuSans-Bold.ttf", &why)) << why;
    // A label with no width runs right of its rect's left edge.
    DrawUiItem label;
    label.kind = DrawUiItem::Kind::Text;
    label.text = "quality 2 -> 1";
    label.align = TextAlign::Left;
    // With width 0, only the font can tell how far the text runs.
    label.rect = {100, 600, 0, 30};
    label.fontSize = 30;
    const ScreenRect text = uiItemBounds(label, &font);
    EXPECT_GE(text.x + text.w, 100 + font.lineWidth(label.text, 30));
    std::vector<GlyphQuad> glyphs;
    font.layout(label.text, label.fontSize, label.rect, label.align, glyphs);
    ASSERT_FALSE(glyphs.empty());
    for (const GlyphQuad& g : glyphs)
        EXPECT_TRUE(contains(text, {g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0}));

    DrawUiItem wheel = box({500, 300, 200, 20});
    // The turn is about the centre (600, 310): 200 x 20 becomes 20 x 200, from (590, 210) to (610,
    // 410).
    wheel.rotationDeg = 90;  // stands upright
    const ScreenRect turned = uiItemBounds(wheel, &font);
    EXPECT_TRUE(contains(turned, {590, 210, 20, 200}));

    // The rect runs from 10.5 to 110.5 across and 10.5 to 60.5 down. The bounds must take in the
    // pixels it half covers: 10 to 111 and 10 to 61.
    DrawUiItem rounded = box({10.5f, 10.5f, 100, 50});
    rounded.cornerRadius = 25;  // its rim reaches past the rect
    EXPECT_TRUE(contains(uiItemBounds(rounded, &font), {10, 10, 101, 51}));

    DrawUiItem shine = box({0, 0, 300, 300});
    shine.clip = {100, 100, 50, 50};  // a band behind a mask
    EXPECT_TRUE(same(uiItemBounds(shine, &font), {100, 100, 50, 50}));
}

// A window's buffers after each swap, as the watch sees them: `buffers` taking turns, or
// none kept at all (0).
int watchedAge(int buffers) {
    BackBufferAge age;
    std::vector<BackBufferAge::Pixel> chain(static_cast<size_t>(std::max(buffers, 1)),
                                            BackBufferAge::Pixel{0, 0, 0});
    // The cap of 20 frames turns a watch that does not settle into a failed expectation instead of
    // a hang.
    for (int frame = 0; frame < 20 && age.watching(); ++frame) {
        auto& buffer = chain[static_cast<size_t>(frame % std::max(buffers, 1))];
        if (buffers == 0) buffer = {0, 0, 0};  // nothing kept: cleared
        // The buffer is read before a new mark overwrites it: with 3 buffers, frame 3 gets the one
        // last used in frame 0.
        if (age.readsCorner()) age.observe(buffer);
        if (!age.watching()) break;
        buffer = age.markToLeave();
        age.frameDone();
    }
    EXPECT_FALSE(age.watching()) << buffers << " buffers";
    return age.age();
}

TEST(BackBufferAge, FindsHowManyBuffersTakeTurns) {
    EXPECT_EQ(watchedAge(1), 1) << "a copying swap";
    EXPECT_EQ(watchedAge(2), 2);
    EXPECT_EQ(watchedAge(3), 3);
    EXPECT_EQ(watchedAge(4), 0) << "older than any mark";
    EXPECT_EQ(watchedAge(0), 0) << "content not kept";
}

TEST(BackBufferAge, ReadsThatDisagreeTrustNothing) {
    BackBufferAge age;
    for (int frame = 0; age.watching(); ++frame) {
        // One frame old, then two: a driver that changes its mind.
        const int back = frame < BackBufferAge::kMarks + 1 ? 1 : 2;
        // mark(n) is what frame n leaves, so this feeds the watch a buffer from `back` frames ago.
        if (age.readsCorner()) age.observe(BackBufferAge::mark(frame - back));
        age.frameDone();
        ASSERT_LT(frame, 20);
    }
    EXPECT_EQ(age.age(), 0);
    age.restart();
    EXPECT_TRUE(age.watching());
    EXPECT_EQ(age.age(), 0) << "nothing trusted while watching again";
}

}  // namespace
}  // namespace eng
