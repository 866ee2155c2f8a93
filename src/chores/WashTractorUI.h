#pragma once
// The drag area of the wash panel: scrubbing over it fills the wash bar and makes the soap
// bubbles more opaque. Scrubbing counts in steps of finger travel, not in pointer events, so
// a device that reports movement more often does not wash faster.
#include <vector>

#include "platform/Component.h"
#include "platform/ui/PointerHandler.h"

namespace eng {
class Image;
}

namespace fd {

class WashVehicle;

class WashTractorUI : public eng::Component, public eng::PointerHandler {
  public:
    static constexpr float kStep = 0.004f;       // bar and bubble opacity per scrub step
    static constexpr float kStepTravel = 12.0f;  // canvas units of travel per scrub step

    eng::Ref<eng::Image> progress;
    std::vector<eng::Ref<eng::Image>> bulbulay;  // soap bubbles; the first two fade in
    eng::Ref<eng::SceneObject> hand;
    eng::Ref<WashVehicle> washVehicle;

    // One scrub step: what a drag event does to the bar and the bubbles.
    void ScrubStep();
    // Finger travel of `distance` canvas units; counts the whole steps it completes.
    void scrub(float distance);

    float alphaValue() const { return alphaValue_; }
    int steps() const { return steps_; }

    void pointerDrag(const eng::PointerInfo& p) override;
    void fields(eng::FieldVisitor& v) override;

  private:
    float alphaValue_ = 0;
    float travel_ = 0;  // carried over between drag events
    int steps_ = 0;
};

}  // namespace fd
