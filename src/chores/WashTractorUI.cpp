/*
 * Turns finger travel over the wash panel into fixed scrub steps; each step raises the wash bar
 * and the opacity of up to two bubble images, and the step that first fills the bar reports to the
 * WashVehicle.
 */
#include "chores/WashTractorUI.h"

#include <cmath>

#include "chores/ChoreFill.h"
#include "chores/WashVehicle.h"
#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"

namespace fd {

void WashTractorUI::fields(eng::FieldVisitor& v) {
    v.field("progress", progress);
    v.field("bulbulay", bulbulay);
    v.field("hand", hand);
    v.field("washVehicle", washVehicle);
}

void WashTractorUI::pointerDrag(const eng::PointerInfo& p) {
    float pixelsPerUnit = engine().ui().scaleOf(object());
    if (pixelsPerUnit <= 0) return;
    scrub(std::hypot(p.dx, p.dy) / pixelsPerUnit);
}

void WashTractorUI::scrub(float distance) {
    // Written as a negated test so that a NaN distance is turned away along with zero and negative
    // ones.
    if (!(distance > 0)) return;
    setShown(hand, false);
    travel_ += distance;
    // One long drag can complete several steps: 30 units from zero give two steps and carry 6
    // over.
    while (travel_ >= kStepTravel) {
        travel_ -= kStepTravel;
        ScrubStep();
    }
}

void WashTractorUI::ScrubStep() {
    if (progress && progress->fillAmount >= 1.0f) return;  // washed: nothing more to do
    ++steps_;
    // Counted in steps and multiplied, so 250 steps give exactly 1 and not a sum's rounding.
    alphaValue_ = kStep * static_cast<float>(steps_);
    for (size_t i = 0; i < 2 && i < bulbulay.size(); ++i)
        if (bulbulay[i]) bulbulay[i]->color.w = alphaValue_;
    if (!progress) return;
    float before = progress->fillAmount;
    if (fillBar(*progress, kStep) && before < 1.0f && washVehicle) washVehicle->WashDone();
}

}  // namespace fd
