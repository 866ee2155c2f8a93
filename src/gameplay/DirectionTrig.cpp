#include "gameplay/DirectionTrig.h"

#include "gameplay/GameController.h"
#include "platform/physics/Collider.h"

namespace fd {

void DirectionTrig::onTriggerEnter(eng::Collider& other) {
    auto* gc = GameController::instance.get();
    if (gc && gc->levelTask && gc->levelTask->doTask && other.object().tag == "Arrow")
        other.object().setActive(false);
}

}  // namespace fd
