#pragma once
// A guide arrow on the ground that goes once the tractor reaches it: it has shown where a pass
// starts, and once driven over it would lie right under the camera and fill the view.
#include "platform/SceneObject.h"

namespace fd {

class PassedArrow : public eng::Component {
  protected:
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace fd
