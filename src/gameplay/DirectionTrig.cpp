#include "gameplay/DirectionTrig.h"

#include "model/LevelManager.h"
#include "model/LevelTask.h"
#include "platform/physics/Collider.h"

namespace fd {

void DirectionTrig::onTriggerEnter(eng::Collider& other) {
    if (!levelTask || !levelTask->doTask || other.object().tag != "Arrow") return;
    // At seeding the arrows are what the seeder counts: hiding one would lose it for good.
    const bool seeding =
        LevelManager::instance && LevelManager::instance->level == LevelManager::Seeding;
    if (!levelTask->farmChores && seeding) return;
    other.object().setActive(false);
}

}  // namespace fd
