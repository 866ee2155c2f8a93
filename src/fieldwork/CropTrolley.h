#pragma once
// What the crop pick-up and the selling place need of the trolley vehicle beyond any vehicle:
// the crop loads on its trailer.
#include "vehicles/Vehicle.h"

namespace fd {

class CropTrolley : public Vehicle {
  public:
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

  protected:
    eng::Ref<eng::SceneObject> wheatLoaded, riceLoaded, cornLoaded, sunflowerLoaded, cottonLoaded;
};

}  // namespace fd
