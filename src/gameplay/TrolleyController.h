#pragma once
#include "fieldwork/CropTrolley.h"

namespace fd {

// The trolley tractor: who may drive it, its driver and the crop loads on its trailer.
class TrolleyController : public CropTrolley {
  public:
    void fields(eng::FieldVisitor& v) override;
};

}  // namespace fd
