#pragma once
// The washing chore at the wash place: the dirty tractor arrives, is parked with the farmer
// stepped down and the wash view on; once the scrubbing is done it turns clean, the farmer
// dances, and the level completes.
#include <vector>

#include <vector>

#include "platform/Binding.h"
#include "platform/SceneObject.h"

namespace eng {
class Animator;
class Collider;
}  // namespace eng

namespace fd {

class SoundManager;
class CamManagement;
class TractorController;

class WashVehicle : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> farmer, checkPoints;
    eng::Material dirtTractorMat, tractorCleanMat, tyreMat;
    eng::Ref<eng::SceneObject> washUI, washPosition;
    // The paint button and its colour panel: a colour picked mid-wash would repaint the dirt
    // away, and the panel lies over the scrub area.
    std::vector<eng::Ref<eng::SceneObject>> colourChoice;
    eng::Ref<eng::Animator> anim;
    eng::Ref<SoundManager> soundManager;
    eng::Ref<CamManagement> camManagement;
    eng::Ref<TractorController> tractorController;
    // Bound in scene data: the arrival, each screen fade, the scrub panel handed to the
    // player, the clean tractor, and the end of the chore.
    std::vector<eng::Binding> onArrived, onFade, onPanelShown, onWashed, onCompleted;

    // The scrubbing is complete; only the first call counts.
    void WashDone();

    bool arrived() const { return arrived_; }
    bool washed() const { return washed_; }
    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<WashVehicle>& b);

  protected:
    void onFirstFrame() override;
    void onTriggerEnter(eng::Collider& other) override;

  private:
    eng::Sequence KeepDirty();
    eng::Sequence FarmerOff();
    eng::Sequence WashingFinish();
    void paint(const eng::Material& body, const eng::Material& wheels);
    bool arrived_ = false;
    bool washed_ = false;
};

}  // namespace fd
