#pragma once
// The refuelling chore: the tractor arrives at the fuel station, the refill panel opens, and
// holding the refill button fills the tank, shown as a percentage and three step bars.
#include <string>
#include <vector>

#include "chores/HoldToFill.h"
#include "platform/Binding.h"
#include "platform/SceneObject.h"

namespace eng {
class Animator;
class Collider;
class Image;
class Text;
}  // namespace eng

namespace fd {

class SoundManager;
class TractorController;

class ReFeul : public eng::Component {
  public:
    static constexpr float kFillRate = 0.5f;  // of the tank per second of holding

    eng::Ref<eng::SceneObject> checkPoints, fuelUI, refillBar;
    eng::Ref<eng::Image> fuelBarFill;
    eng::Ref<eng::Text> fuelPercentage;
    std::vector<eng::Ref<eng::SceneObject>> barsFill;  // at least 3 step bars
    eng::Ref<eng::SceneObject> glow;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::SceneObject> hand;
    eng::Ref<SoundManager> soundManager;
    eng::Ref<TractorController> tractorController;
    // Bound in scene data: the arrival, each screen fade, the refill panel handed to the
    // player, the full bar, and the end of the chore.
    std::vector<eng::Binding> onArrived, onFade, onPanelShown, onFilled, onCompleted;

    // Bound to the press and the release of the refill button.
    void OnPointerDown();
    void OnPointerUp();

    // The label for a fill amount: the whole percentage, rounded down, then "%".
    static std::string percentLabel(float fill);

    bool arrived() const { return arrived_; }
    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<ReFeul>& b);

  protected:
    void onFirstFrame() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onFrame() override;

  private:
    eng::Sequence FuelingUI();
    eng::Sequence FuelDone();
    void showBar(size_t i);
    bool arrived_ = false;
    HoldToFill fill_{kFillRate};
};

}  // namespace fd
