#pragma once
// The egg chore at the hen house: from the tractor's arrival it plays out by itself. The
// farmer on foot picks up the eggs, carries them off with the camera following, and the
// level completes 27 seconds after the arrival.
#include <vector>

#include "platform/Binding.h"
#include "platform/SceneObject.h"

namespace eng {
class Animator;
class Collider;
}  // namespace eng

namespace fd {

class CamManagement;
class TractorController;

class PlaceEggs : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> farmer, eggs, checkPoints, saleCheckPoint;
    eng::Ref<eng::Animator> animator, animatorParent;
    eng::Ref<eng::SceneObject> afterPickPosition, eggPosition;
    eng::Ref<CamManagement> camManagement;
    eng::Ref<TractorController> tractorController;
    // Bound in scene data: the arrival, each screen fade, and the end of the chore.
    std::vector<eng::Binding> onArrived, onFade, onTakenOver, onCompleted;

    static constexpr float kCamRaise = 3.5f;

    bool arrived() const { return arrived_; }
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onTriggerEnter(eng::Collider& other) override;

  private:
    eng::Sequence PickTheEggs();
    eng::Ref<eng::SceneObject> view() const;
    bool arrived_ = false;
};

}  // namespace fd
