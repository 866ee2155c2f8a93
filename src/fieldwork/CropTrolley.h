#pragma once
// The trolley vehicle the crop pick-up and the selling place work with. Each crop's load on
// its trailer is named in the crop's record (CropContent).
#include "vehicles/Vehicle.h"

namespace fd {

class CropTrolley : public Vehicle {};

}  // namespace fd
