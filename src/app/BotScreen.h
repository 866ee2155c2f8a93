#pragma once
// What the autoplay bot sees and how it touches it: widgets by the table in BotWidgets.h,
// found in the running scene first and then in the persistent one, and taps as pointer
// events at the middle of a shown widget, at most one every half second like a patient
// player. A widget that is sliding in is not tapped until it has settled.
#include <string_view>

#include "app/BotWidgets.h"
#include "platform/Engine.h"

namespace fd {

class BotScreen {
  public:
    static constexpr int kTapFinger = 7;

    explicit BotScreen(eng::Engine& engine) : engine_(engine) {}

    void setScene(eng::Scene* scene) { scene_ = scene; }
    eng::Scene* scene() const { return scene_; }

    eng::SceneObject* find(Widget w) const { return find(widgetInfo(w).path); }
    eng::SceneObject* find(std::string_view path) const;
    bool shown(Widget w) const;
    bool shown(const eng::SceneObject& o) const;
    // True when a tap went out.
    bool tap(Widget w);
    bool tap(const eng::SceneObject& o);
    // Whether a finger at the widget's middle would reach it (shown, settled, not covered).
    bool reachable(const eng::SceneObject& o) const;

  private:
    bool settled(const eng::SceneObject& o) const;

    eng::Engine& engine_;
    eng::Scene* scene_ = nullptr;
    double nextTapAt_ = 0;
};

}  // namespace fd
