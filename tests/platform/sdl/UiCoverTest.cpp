/*
 * Checks how UiRenderer::coveringItem picks the item that hides everything behind it: a table of
 * item lists, each with the index expected on a 1280x720 screen, or -1 when something behind could
 * still show.
 */
#include <gtest/gtest.h>

#include "platform/sdl/UiRenderer.h"

namespace eng {
namespace {

DrawUiItem panel(ScreenRect r, glm::vec4 color = {0.3f, 0.6f, 0.2f, 1}) {
    DrawUiItem it;
    it.rect = r;
    it.color = color;
    return it;
}

TEST(UiCover, OnlyAnOpaqueFlatScreenFillingPanelHidesWhatIsBehind) {
    const ScreenRect full{0, 0, 1280, 720};
    auto rounded = panel(full);
    rounded.cornerRadius = 8;
    auto sprite = panel(full);
    sprite.sprite = "ui/card.png";  // may have see-through pixels
    auto partFill = panel(full);
    partFill.fill = FillMethod::Horizontal;
    // Half of the panel stays undrawn, although its rect still fills the screen.
    partFill.fillAmount = 0.5f;
    auto clipped = panel(full);
    clipped.clip = {0, 0, 640, 720};
    auto text = panel(full);
    text.kind = DrawUiItem::Kind::Text;
    // Items are listed back to front, so the answer is the last one that covers. In the second row
    // the small panels at 0 and 2 do not, the full one at 1 does.
    struct Case {
        const char* what;
        std::vector<DrawUiItem> items;
        int cover;
    };
    for (const Case& c : std::vector<Case>{
             {"nothing", {}, -1},
             {"a full panel", {panel({0, 0, 10, 10}), panel(full), panel({5, 5, 10, 10})}, 1},
             {"the last of two", {panel(full), panel({-4, -4, 1300, 740})}, 1},
             {"short of the edge", {panel({1, 0, 1279, 720})}, -1},
             {"see-through", {panel(full, {0, 0, 0, 0.5f})}, -1},
             {"rounded", {rounded}, -1},
             {"sprite", {sprite}, -1},
             {"half filled", {partFill}, -1},
             {"clipped", {clipped}, -1},
             {"text", {text}, -1}}) {
        EXPECT_EQ(UiRenderer::coveringItem(c.items, 1280, 720), c.cover) << c.what;
    }
}

}  // namespace
}  // namespace eng
