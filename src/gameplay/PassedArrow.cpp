/*
 * Switches its own object off when an object tagged Tractor enters it.
 */
#include "gameplay/PassedArrow.h"

#include "platform/physics/Collider.h"

namespace fd {

void PassedArrow::onTriggerEnter(eng::Collider& other) {
    if (other.object().tag == "Tractor") object().setActive(false);
}

}  // namespace fd
