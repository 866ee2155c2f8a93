/*
 * Sets up the shared LevelManager through keepFirstInstance and finds the level counter of a crop
 * mode.
 */
#include "model/LevelManager.h"

#include "platform/FirstInstance.h"
#include "platform/SceneObject.h"

namespace fd {

void LevelManager::onCreate() {
    if (!eng::keepFirstInstance(*this, instance)) return;
}

// The pointer leads into `g` and must not outlive it. Mode 3 gives &g.mode3_Level, mode 4 null.
int32_t* levelCounter(GameData& g, int mode) {
    switch (mode) {
        case LevelManager::Wheat:
            return &g.mode1_Level;
        case LevelManager::Rice:
            return &g.mode3_Level;
        case LevelManager::Corn:
            return &g.mode5_Level;
        case LevelManager::Sunflower:
            return &g.mode7_Level;
        case LevelManager::Cotton:
            return &g.mode9_Level;
        default:
            return nullptr;
    }
}

}  // namespace fd
