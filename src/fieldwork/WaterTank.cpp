#include "fieldwork/WaterTank.h"

#include "gameplay/GameController.h"
#include "platform/physics/Collider.h"

namespace fd {

void WaterTank::onTriggerEnter(eng::Collider& other) {
    auto* gc = GameController::instance.get();
    if (gc && gc->doTask && other.object().tag == "Arrow") other.object().setActive(false);
}

}  // namespace fd
