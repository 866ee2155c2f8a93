#pragma once
#include "platform/SceneObject.h"

namespace fd {

class LevelTask;

// Hides a field arrow that reaches it while the machine works.
class DirectionTrig : public eng::Component {
  public:
    eng::Ref<LevelTask> levelTask;
    void fields(eng::FieldVisitor& v) override { v.field("levelTask", levelTask); }

  protected:
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace fd
