#pragma once
// A crop waiting in a heap at the pick-up point (sunflower, cotton): the trolley drives up,
// the screen fades, and under the fade the heap moves onto the trailer and the trolley is put
// at its after-collection spot.
#include <vector>

#include "platform/Binding.h"
#include "platform/SceneObject.h"

namespace fd {

class CropContent;
class TrolleyController;

class HeapPickup : public eng::Component {
  public:
    eng::Ref<TrolleyController> trolleyController;
    eng::Ref<CropContent> crops;                     // the crop's load on the trailer
    eng::Ref<eng::SceneObject> afterCollectionSpot;  // where the loaded trolley is put
    // Bound in scene data: the arrival (HUD off), the fade, and the crop on board (HUD back,
    // the way to the sale shown).
    std::vector<eng::Binding> onArrived, onFade, onPickedUp;
    bool isLoaded = false;     // loading has started
    bool isCollected = false;  // the crop is on the trolley

  protected:
    void onTriggerEnter(eng::Collider& other) override;
    void baseFields(eng::FieldVisitor& v);
    eng::Sequence load(eng::Ref<eng::SceneObject> heap);
    virtual eng::Ref<eng::SceneObject> heap() const = 0;
};

}  // namespace fd
