#pragma once
#include "fieldwork/CropTrolley.h"

namespace fd {

// The trolley tractor: who may drive it and its driver.
class TrolleyController : public CropTrolley {
  public:
    void fields(eng::FieldVisitor& v) override;
};

}  // namespace fd
