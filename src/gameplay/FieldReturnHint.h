#pragma once
// While the machine is switched on but out of the field it has been in (it stops there and
// starts again by itself on the way back in), the HUD says "back to the field"; switched on
// before it ever got there, it says nothing (the marker leads). The engine switch keeps
// showing it is on, so the switch does not look as if it had to be pressed again; the prompt
// to press it has done its job and goes (the harvester can be switched on on its way there).
#include "platform/SceneObject.h"

namespace fd {

class LevelTask;

class FieldReturnHint : public eng::Component {
  public:
    eng::Ref<LevelTask> levelTask;
    eng::Ref<eng::SceneObject> hint;      // the HUD line
    eng::Ref<eng::SceneObject> switchOn;  // the engine switch's "on" face
    eng::Ref<eng::SceneObject> prompt;    // the hand and its line asking to press the switch

    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFrame() override;
};

}  // namespace fd
