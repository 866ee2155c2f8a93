#pragma once
#include "platform/SceneObject.h"

namespace fd {

// One route marker: reaching it shows the next and hides this one.
class CheckPointTrig : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> nextCheckpoint;
    void fields(eng::FieldVisitor& v) override { v.field("nextCheckpoint", nextCheckpoint); }

  protected:
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace fd
