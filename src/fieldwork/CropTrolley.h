#pragma once
// What the crop pick-up and the selling place need of the trolley vehicle: its root, the
// driver figure, the crop loads on its trailer and whether it may be driven.
#include "platform/SceneObject.h"

namespace fd {

class CropTrolley : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> vehicle;
    eng::Ref<eng::SceneObject> driver, wheatLoaded, riceLoaded, cornLoaded, sunflowerLoaded,
        cottonLoaded;

    virtual void IsTrolleyControllable(bool state, float drag) = 0;

    // The load shown for a crop index (wheat 0 .. cotton 4); empty for any other index.
    eng::Ref<eng::SceneObject> loaded(int crop) const {
        switch (crop) {
            case 0:
                return wheatLoaded;
            case 1:
                return riceLoaded;
            case 2:
                return cornLoaded;
            case 3:
                return sunflowerLoaded;
            case 4:
                return cottonLoaded;
            default:
                return {};
        }
    }
    // Puts the trolley at a pose: position and rotation of `spot`.
    void placeAt(const eng::SceneObject& spot, bool withRotation = true);
};

}  // namespace fd
