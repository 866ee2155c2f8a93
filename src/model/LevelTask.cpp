/*
 * Turns a count and a total into the fill and percent label of whichever progress widgets are
 * bound.
 */
#include "model/LevelTask.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"

namespace fd {

void LevelTask::fields(eng::FieldVisitor& v) {
    v.field("progressFill", progressFill);
    v.field("progressText", progressText);
}

void LevelTask::showProgress(float count, float total) {
    float fill = total > 0 ? count / total : 0.0f;
    if (progressFill) progressFill->fillAmount = fill;
    // Multiplying first keeps whole counts exact: 7 of 20 is 35%, not 34.99...
    int percent = total > 0 ? static_cast<int>(std::floor(100.0 * count / total)) : 0;
    // Keeps the label within 0% to 100%: 25 of 20 would otherwise read 125%.
    percent = std::clamp(percent, 0, 100);
    // Built even without a text widget, since progressLabel() returns it.
    label_ = fmt::format("{0}", fmt::format("{}%", percent));
    if (progressText) progressText->text = label_;
}

}  // namespace fd
