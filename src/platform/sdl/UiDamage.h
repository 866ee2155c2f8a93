#pragma once
// What changed on a 2D screen between frames: the rect a back buffer that still holds an
// earlier frame needs repainted. A menu whose only motion is a pulsing button then fills the
// button's pixels, not the whole screen's.
#include <array>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace eng {

class FontAtlas;

// The pixels an item may touch, anti-aliased rims, turns and text that runs past its rect
// included, cut to its clip; whole pixels. Texts without a font touch their rect's rows.
ScreenRect uiItemBounds(const DrawUiItem& item, const FontAtlas* font);

// The rect both cover; w == 0 when they do not meet.
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b);

// Whether two items draw the same pixels (the widget they were drawn for aside).
bool sameLook(const DrawUiItem& a, const DrawUiItem& b);

class UiDamage {
  public:
    explicit UiDamage(const FontAtlas* font = nullptr) : font_(font) {}

    // Takes this frame's items and returns what must be drawn over a back buffer holding the
    // frame `age` frames ago: the whole screen when age is 0 (unknown) or reaches past what
    // is remembered, empty (w or h 0) when nothing changed.
    ScreenRect update(const std::vector<DrawUiItem>& items,
                      const std::vector<std::string>& overlay, int width, int height, int age);

    // The back buffer's content is gone (a 3D frame, a resize, a rebuilt buffer): the next
    // frames are drawn whole.
    void invalidate();

    static constexpr int kMaxAge = 3;

  private:
    const FontAtlas* font_;
    std::vector<DrawUiItem> last_;
    std::vector<std::string> lastOverlay_;
    int width_ = 0, height_ = 0;
    // Newest first: what each of the last frames changed; `full` when unknown.
    struct Change {
        ScreenRect rect;
        bool full = true;
    };
    std::array<Change, kMaxAge> history_{};
};

}  // namespace eng
