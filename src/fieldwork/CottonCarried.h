#pragma once
// The cotton heap at its pick-up point.
#include "fieldwork/HeapPickup.h"

namespace fd {

class CottonCarried : public HeapPickup {
  public:
    eng::Ref<eng::SceneObject> cottonToLoad;
    void fields(eng::FieldVisitor& v) override {
        v.field("cottonToLoad", cottonToLoad);
        baseFields(v);
    }

  protected:
    eng::Ref<eng::SceneObject> heap() const override { return cottonToLoad; }
};

}  // namespace fd
