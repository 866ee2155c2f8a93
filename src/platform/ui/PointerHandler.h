#pragma once
// Widgets that take pointer events implement this. Positions are screen pixels.
namespace eng {

struct PointerInfo {
    int id = 0;
    float x = 0, y = 0;  // now
    float pressX = 0, pressY = 0;
    float dx = 0, dy = 0;  // since the last event
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void pointerDown(const PointerInfo&) {}
    virtual void pointerUp(const PointerInfo&) {}
    virtual void pointerClick(const PointerInfo&) {}  // released over the pressed widget
    virtual void pointerDrag(const PointerInfo&) {}
    // Does this handler want the event at all (e.g. a button that is not interactable)?
    virtual bool acceptsPointer() const { return true; }
};

}  // namespace eng
