#pragma once
// The sunflower heap at its pick-up point.
#include "fieldwork/HeapPickup.h"

namespace fd {

class SunflowerLoad : public HeapPickup {
  public:
    eng::Ref<eng::SceneObject> sunflowerToLoad;
    void fields(eng::FieldVisitor& v) override {
        v.field("sunflowerToLoad", sunflowerToLoad);
        baseFields(v);
    }

  protected:
    eng::Ref<eng::SceneObject> heap() const override { return sunflowerToLoad; }
};

}  // namespace fd
