#pragma once
#include "platform/SceneObject.h"

namespace fd {

// Hides a field arrow that reaches it while the machine works.
class DirectionTrig : public eng::Component {
  protected:
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace fd
