#pragma once
// The milking chore: the tractor arrives at the cow shed, the milking view takes over, and
// holding the milking button fills the bar; a full bar ends the chore and the level.
#include <vector>

#include "chores/HoldToFill.h"
#include "platform/Binding.h"
#include "platform/SceneObject.h"

namespace eng {
class Animator;
class Collider;
class Image;
}  // namespace eng

namespace fd {

class SoundManager;
class CamManagement;
class TractorController;

class Milking : public eng::Component {
  public:
    static constexpr float kFillRate = 0.5f;  // of the bar per second of holding

    eng::Ref<eng::SceneObject> emptyContainer, containerToFill, filledContainer, milk, checkPoint,
        milkingUI, farmer;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Image> milkingBarFill;
    eng::Ref<eng::SceneObject> hand;
    eng::Ref<SoundManager> soundManager;
    eng::Ref<CamManagement> camManagement;
    eng::Ref<TractorController> tractorController;
    // Bound in scene data: the arrival, each screen fade, the milking panel handed to the
    // player, the full bar, and the end of the chore.
    std::vector<eng::Binding> onArrived, onFade, onPanelShown, onFilled, onCompleted;

    // Bound to the press and the release of the milking button.
    void OnPointerDown();
    void OnPointerUp();

    bool arrived() const { return arrived_; }
    bool done() const { return fill_.full(); }

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<Milking>& b);

  protected:
    void onTriggerEnter(eng::Collider& other) override;
    void onFrame() override;

  private:
    eng::Sequence ChangeScene();
    eng::Sequence MilkinDone();
    bool cowSoundDone_ = false;
    bool arrived_ = false;
    HoldToFill fill_{kFillRate};
};

}  // namespace fd
