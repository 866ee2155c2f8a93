#pragma once
// Lays out, draws and hit-tests the widgets of every enabled canvas with one piece of layout
// code, so what a pointer hits is what is drawn. Pointer events reach the topmost raycast
// target; its nearest handler up the hierarchy gets them. A covered widget gets nothing.
#include <map>
#include <optional>
#include <vector>

#include "platform/Backend.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace eng {

class Engine;
class SceneObject;
class Component;
class Canvas;

class UiSystem {
  public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Frame step 1: presses, releases, drags and clicks with their bindings.
    void handlePointers(const std::vector<PointerEvent>& events);
    // A shortcut key was pressed: clicks the button it belongs to (see KeyShortcut); false
    // when none is shown and reachable.
    bool pressShortcut(int key);

    // Keyboard focus on panels (see FocusGroup). Each frame, after the pointers: the keys
    // this frame brought move the focus; `confirm` presses the button in focus. Returns
    // whether the confirm press was taken. A pointer press puts the ring away until a key
    // is used again.
    bool handleKeys(const InputFrame& in);
    // The button in focus on the topmost panel with one, or null.
    SceneObject* focused() const;
    // Whether the ring round it is drawn.
    bool focusRingShown() const { return keyboard_; }
    void collectRender(RenderList& out);
    // Whether a modal canvas was shown when updateModal() last looked (once a frame, after
    // the presses, so a card closed by this frame's press no longer counts).
    bool modalShown() const { return modal_; }
    void updateModal();

    // The object's rectangle on screen (pixels, y down), whether shown or not; empty when it
    // is not under a canvas or has no rect transform.
    std::optional<ScreenRect> screenRect(const SceneObject& o) const;
    // Shown: active in the hierarchy under an enabled canvas.
    bool shown(const SceneObject& o) const;
    // The object that a pointer at (x, y) would hit, or null.
    SceneObject* hitObject(float x, float y) const;
    // Screen pixels per canvas unit for the canvas above o (1 when none).
    float scaleOf(const SceneObject& o) const;

    int screenWidth() const;
    int screenHeight() const;

  private:
    struct Placed {
        SceneObject* object;
        ScreenRect rect;
        ScreenRect clip;
        bool clipped;
        bool target;  // raycast target
    };
    struct Mapping {
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
        UiRect apply(const UiRect& r) const {
            return {offset.x + r.x * scale.x, offset.y + r.y * scale.y, r.w * scale.x,
                    r.h * scale.y};
        }
    };
    std::vector<Canvas*> canvases() const;
    void walk(SceneObject& o, const UiRect& parentLocal, const Mapping& map, float canvasScale,
              ScreenRect clip, bool clipped, float alpha, std::vector<Placed>* placed,
              RenderList* out) const;
    ScreenRect toScreen(const UiRect& r, float canvasScale) const;
    std::vector<Placed> placeAll() const;
    Component* handlerFor(SceneObject* hit) const;
    // Lets go of every press and drag whose widget is no longer shown.
    void releaseHiddenPresses();
    Component* dragHandlerFor(SceneObject* hit) const;
    // The buttons the keys can reach on the topmost panel, in the scene's order.
    // `group`, when given, is set to the panel's FocusGroup.
    std::vector<std::pair<SceneObject*, ScreenRect>> focusable(
        const Component** group = nullptr) const;
    const Component* groupOf(const SceneObject& o) const;
    SceneObject* defaultFocus(const std::vector<std::pair<SceneObject*, ScreenRect>>& c) const;
    void moveFocus(const InputFrame& in);

    struct PointerState {
        Ref<Component> pressed;
        Ref<Component> dragging;
        float pressX = 0, pressY = 0, lastX = 0, lastY = 0;
        bool dragStarted = false;
    };
    Engine& engine_;
    std::map<int, PointerState> pointers_;
    bool modal_ = false;
    mutable Ref<SceneObject> focus_;
    bool keyboard_ = false;
    const SceneObject* focusDrawn_ = nullptr;  // this frame's, for the walk
};

}  // namespace eng
