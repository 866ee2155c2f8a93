#pragma once
// Looks at one frame's widgets as the UI lays them out for drawing and hit-testing, and lists
// what a player would find wrong: two things they need on top of each other, one cut by a
// shape drawn over it, spilling out of its panel, off the screen or under the ad banner.
//
// What a player needs: every control (a widget that takes the pointer), every visible text
// (by the ink of its glyphs, not its box) and every picture (a widget drawn only from shapes,
// like the tractor of the menu, or a sprite icon). Lone flat shapes are backdrops and panels: they may sit under
// anything, and a shape drawn later either hides a needed thing whole (a modal panel) or keeps
// off it. A widget may overlap its own parts (a button and its label) but must hold them.
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace eng {
class Engine;
class FontAtlas;
class SceneObject;
}  // namespace eng

namespace fd::test {

struct LayoutAudit {
    const eng::FontAtlas& font;
    std::optional<eng::ScreenRect> banner;  // drawn over everything; its own widgets are skipped
    const eng::SceneObject* bannerRoot = nullptr;

    // One line per fault, naming the widgets by path.
    std::vector<std::string> faults(eng::Engine& engine) const;
};

}  // namespace fd::test
