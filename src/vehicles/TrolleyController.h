#pragma once
#include "vehicles/Vehicle.h"

namespace fd {

// The trolley tractor: who may drive it and its driver. Each crop's load on its trailer is
// named in the crop's record (CropContent).
class TrolleyController : public Vehicle {
  public:
    void fields(eng::FieldVisitor& v) override;
};

}  // namespace fd
