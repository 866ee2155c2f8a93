#pragma once
// What the crop pick-up and the selling place need of the trolley vehicle: its root, the
// driver figure and whether it may be driven. Each crop's load on the trailer is in the
// crop's record (CropContent).
#include "platform/SceneObject.h"

namespace fd {

class CropTrolley : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> vehicle;
    eng::Ref<eng::SceneObject> driver;

    virtual void IsTrolleyControllable(bool state, float drag) = 0;

    // Puts the trolley at a pose: position and rotation of `spot`.
    void placeAt(const eng::SceneObject& spot, bool withRotation = true);
};

}  // namespace fd
