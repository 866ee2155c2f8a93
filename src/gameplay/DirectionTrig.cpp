#include "gameplay/DirectionTrig.h"

#include "gameplay/GameController.h"
#include "model/LevelManager.h"
#include "platform/physics/Collider.h"

namespace fd {

void DirectionTrig::onTriggerEnter(eng::Collider& other) {
    auto* gc = GameController::instance.get();
    if (!gc || !gc->levelTask || !gc->levelTask->doTask || other.object().tag != "Arrow") return;
    // At seeding the arrows are what the seeder counts: hiding one would lose it for good.
    if (!gc->levelTask->farmChores && gc->levelNumber() == LevelManager::Seeding) return;
    other.object().setActive(false);
}

}  // namespace fd
