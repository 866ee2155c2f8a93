/*
 * Hides a touched arrow only while the level task is active; otherwise arrows stay visible.
 */
#include "fieldwork/WaterTank.h"

#include "platform/physics/Collider.h"

namespace fd {

void WaterTank::onTriggerEnter(eng::Collider& other) {
    if (levelTask && levelTask->doTask && other.object().tag == "Arrow")
        other.object().setActive(false);
}

}  // namespace fd
