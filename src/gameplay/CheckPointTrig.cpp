/*
 * Any collider passes the route on, and a marker with no next one simply hides.
 */
#include "gameplay/CheckPointTrig.h"

#include "platform/SceneObject.h"

namespace fd {

void CheckPointTrig::onTriggerEnter(eng::Collider&) {
    if (nextCheckpoint) nextCheckpoint->setActive(true);
    object().setActive(false);
}

}  // namespace fd
