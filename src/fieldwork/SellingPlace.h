#pragma once
// The selling place: a loaded trolley arriving here ends the crop's campaign with a short
// closing scene (fade, trolley at the sale point, the farmer dancing) and then the level.
#include <vector>

#include "platform/Binding.h"
#include "platform/SceneObject.h"

namespace fd {

class CollectGrain;
class SunflowerLoad;
class CottonCarried;
class CropContent;
class TrolleyController;
class SoundManager;

class SellingPlace : public eng::Component {
  public:
    eng::Ref<CollectGrain> collectGrain;
    eng::Ref<SunflowerLoad> sunflowerLoad;
    eng::Ref<CottonCarried> cottonCarried;
    eng::Ref<eng::SceneObject> dancingFarmer;
    eng::Ref<eng::SceneObject> salePointPosition;
    eng::Ref<SoundManager> soundManager;
    eng::Ref<TrolleyController> trolleyController;
    eng::Ref<CropContent> crops;  // the crop's load, taken off at the sale
    // Bound in scene data: the arrival (the pause goes: the sale moves the trolley on a timer
    // a pause would not hold), the fade, the sale (the controls go), the end of the level.
    std::vector<eng::Binding> onArrived, onFade, onSold, onCompleted;

    bool saleStarted() const { return shopEnter; }
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onTriggerEnter(eng::Collider& other) override;

  private:
    bool cropCollected() const;
    eng::Sequence CropSold();
    bool shopEnter = false;
};

}  // namespace fd
