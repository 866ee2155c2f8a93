#pragma once
// The grain pick-up: the trolley drives up to the unloading harvester, a cut-scene shows the
// grain streaming into a trailer, and the trolley comes back loaded at its after-collection spot.
#include <vector>

#include "platform/Binding.h"
#include "platform/SceneObject.h"

namespace eng {
class TweenAnimation;
}

namespace fd {

class CropContent;
class TrolleyController;
class SoundManager;

class CollectGrain : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> trolly, grainCollectCam;
    eng::Ref<CropContent> crops;  // the crop's grain stream, its heap in the trailer and its load
    eng::Ref<eng::TweenAnimation> tubeAnimation;
    eng::Ref<SoundManager> soundManager;
    eng::Ref<eng::Component> tractorController;  // kept for the scene data; the pick-up needs none
    eng::Ref<TrolleyController> trolleyController;
    eng::Ref<eng::SceneObject> afterCollectionSpot;  // where the loaded trolley is put
    // Bound in scene data: the trolley arrives (the pause goes: the cut-scene moves it on a
    // timer a pause would not hold), the cut-scene starts (HUD off), and the crop is on board
    // (HUD and pause back, the way to the sale shown).
    std::vector<eng::Binding> onArrived, onCutScene, onPickedUp;

    bool isCollected = false;
    bool collectionStarted() const { return isCollectionStart; }

    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFirstFrame() override;
    void onTriggerEnter(eng::Collider& other) override;

  private:
    eng::Sequence SetAttachmentPos();

    bool isCollectionStart = false;
};

}  // namespace fd
