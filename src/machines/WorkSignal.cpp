/*
 * Combines up to three optional conditions into one yes or no, skipping those left unset.
 */
#include "machines/WorkSignal.h"

#include "platform/SceneObject.h"
#include "platform/render/Effects.h"
#include "platform/tween/Tween.h"

namespace fd {

void WorkSignal::fields(eng::FieldVisitor& v) {
    v.field("whileEmitting", whileEmitting);
    v.field("whileShown", whileShown);
    v.field("whilePlaying", whilePlaying);
}

bool WorkSignal::on() const {
    // A disabled or hidden emitter counts as stopped, even with its emitting flag still set.
    if (whileEmitting && !(whileEmitting->isActiveAndEnabled() && whileEmitting->emitting))
        return false;
    if (whileShown && !whileShown->activeInHierarchy()) return false;
    if (whilePlaying && !whilePlaying->isPlaying()) return false;
    return true;
}

}  // namespace fd
