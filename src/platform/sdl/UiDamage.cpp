/*
 * Works out which rectangle of the UI must be repainted by comparing this frame's items with the
 * last frame's. Each update pushes one change onto a short history, newest first, then joins as
 * many entries as the back buffer is frames old. It must therefore run once for each frame shown,
 * or ages and entries stop matching. The rects are boxes that may be too large but must not be too
 * small, or stale pixels stay.
 */
#include "platform/sdl/UiDamage.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/FontAtlas.h"

namespace eng {
namespace {

// Rounded rims reach half a pixel past the rect and their chords a little further.
constexpr float kRim = 2.0f;

bool empty(const ScreenRect& r) {
    return r.w <= 0 || r.h <= 0;
}

// An empty side is skipped, so a default rect does not drag the box to the origin.
ScreenRect unite(const ScreenRect& a, const ScreenRect& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whole pixels around r.
ScreenRect outward(const ScreenRect& r) {
    // The far edge is rounded by itself: x 1.5 and w 2 end at 3.5, so the result runs from 1 to 4.
    // Rounding the width alone would stop at 3.
    if (empty(r)) return {};
    const float x0 = std::floor(r.x), y0 = std::floor(r.y);
    return {x0, y0, std::ceil(r.x + r.w) - x0, std::ceil(r.y + r.h) - y0};
}

// The box around a rect turned about `centre`.
ScreenRect turned(const ScreenRect& r, glm::vec2 centre, float degrees) {
    if (degrees == 0.0f) return r;
    const float a = glm::radians(degrees);
    const float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    // Corners relative to the centre, at their furthest after the turn.
    const float dx = std::max(std::abs(r.x - centre.x), std::abs(r.x + r.w - centre.x));
    const float dy = std::max(std::abs(r.y - centre.y), std::abs(r.y + r.h - centre.y));
    // A 100 by 20 rect turned 90 degrees about its middle has dx 50 and dy 10, which gives hw 10
    // and hh 50.
    const float hw = dx * c + dy * s, hh = dx * s + dy * c;
    return {centre.x - hw, centre.y - hh, 2 * hw, 2 * hh};
}

}  // namespace

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

ScreenRect uiItemBounds(const DrawUiItem& item, const FontAtlas* font) {
    const ScreenRect& r = item.rect;
    const glm::vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    ScreenRect box;
    if (item.kind == DrawUiItem::Kind::Text) {
        if (font && font->loaded()) {
            std::vector<GlyphQuad> glyphs;
            font->layout(item.text, item.fontSize, r, item.align, glyphs);
            for (const GlyphQuad& g : glyphs)
                box = unite(box, {g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0});
        } else {
            // Unknown extent: the rows of its rect, across the screen either way.
            box = {-1e6f, r.y - item.fontSize, 2e6f, r.h + 2 * item.fontSize};
        }
        // Text without glyphs must leave here, before the rim below would give it an area.
        if (empty(box)) return {};
    } else {
        box = r;
    }
    box = turned(box, centre, item.rotationDeg);
    box = {box.x - kRim, box.y - kRim, box.w + 2 * kRim, box.h + 2 * kRim};
    if (item.clip.w > 0) box = intersect(box, item.clip);
    return outward(box);
}

// Compares exactly, without a tolerance. A new item field that affects pixels has to be added
// here, or its changes are not repainted.
bool sameLook(const DrawUiItem& a, const DrawUiItem& b) {
    const auto sameRect = [](const ScreenRect& p, const ScreenRect& q) {
        return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
    };
    return a.kind == b.kind && sameRect(a.rect, b.rect) && sameRect(a.clip, b.clip) &&
           a.clipped == b.clipped && a.color == b.color && a.fill == b.fill &&
           a.fillAmount == b.fillAmount && a.cornerRadius == b.cornerRadius &&
           a.rotationDeg == b.rotationDeg && a.fontSize == b.fontSize && a.align == b.align &&
           a.sprite == b.sprite && a.text == b.text;
}

ScreenRect UiDamage::update(const std::vector<DrawUiItem>& items,
                            const std::vector<std::string>& overlay, int width, int height,
                            int age) {
    const ScreenRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    Change now;
    // A different stack of items or a different screen: no item-by-item answer.
    if (width == width_ && height == height_ && items.size() == last_.size() &&
        overlay == lastOverlay_) {
        now.full = false;
        for (size_t i = 0; i < items.size(); ++i) {
            if (sameLook(items[i], last_[i])) continue;
            // The old place needs repainting as much as the new one, or a moved item leaves its
            // former image behind.
            now.rect = unite(now.rect, uiItemBounds(last_[i], font_));
            now.rect = unite(now.rect, uiItemBounds(items[i], font_));
        }
        now.rect = intersect(now.rect, screen);
    }
    last_ = items;
    lastOverlay_ = overlay;
    width_ = width;
    height_ = height;
    // Shifts each entry one place back; the oldest lands in front and is overwritten.
    std::rotate(history_.rbegin(), history_.rbegin() + 1, history_.rend());
    history_[0] = now;

    // The change is stored before this return, so later frames can build on it. Age 1 joins only
    // the newest entry, age 2 the newest two.
    if (age <= 0 || age > kMaxAge) return screen;
    ScreenRect redraw;
    for (int i = 0; i < age; ++i) {
        const Change& c = history_[static_cast<size_t>(i)];
        if (c.full) return screen;
        redraw = unite(redraw, c.rect);
    }
    return redraw;
}

// Default changes count as full, and the zero size makes the next update differ from any real
// screen, so it records a full change too.
void UiDamage::invalidate() {
    history_.fill(Change{});
    last_.clear();
    width_ = height_ = 0;
}

}  // namespace eng
