/*
 * Runs each frame: the target's active flag follows the sources, setActive is called only on a
 * change, and the scale stays put when none is shown.
 */
#include "platform/ui/ShowWith.h"

#include "platform/SceneObject.h"

namespace eng {

void ShowWith::onFrame() {
    if (!target) return;
    SceneObject* shown = nullptr;
    for (auto& s : sources)
        if (s && s->activeInHierarchy()) {
            shown = s.get();
            break;
        }
    if (shown && copyScale) target->transform().localScale = shown->transform().localScale;
    if (target->activeSelf() != (shown != nullptr)) target->setActive(shown != nullptr);
}

}  // namespace eng
