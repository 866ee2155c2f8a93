#pragma once
// The numbering every part of the game shares (scenes, modes, levels) and the player's
// current choice of mode and level, which survives scene loads.
#include <cstdint>

#include "model/GameData.h"
#include "platform/Component.h"

namespace fd {

class LevelManager : public eng::Component {
  public:
    enum class Scene { MainMenu = 0, PreFarming = 1, Gameplay = 2 };
    enum Mode {
        Wheat = 1,
        Milking = 2,
        Rice = 3,
        Woods = 4,
        Corn = 5,
        Fueling = 6,
        Sunflower = 7,
        Washing = 8,
        Cotton = 9,
        Egg = 10
    };
    enum Level { Ploughing = 1, Seeding = 2, Watering = 3, Harvesting = 4, Selling = 5 };

    static inline eng::Ref<LevelManager> instance;
    // One-shot requests from the gameplay scene to the next main menu start.
    static inline bool isNextMission = false;
    static inline bool isNextLevel = false;

    Scene scene = Scene::MainMenu;
    Mode mode = static_cast<Mode>(0);  // no mode until the menu writes one
    Level level = static_cast<Level>(0);
    const int totalMode = 10;
    static constexpr int totalCropMode = 5;

    static constexpr const char* mainmenu = "MainMenu Scene";
    static constexpr const char* gameplay = "Gameplay Scene";
    static constexpr const char* PreFarming = "Before Farming";  // the yard scene
    static constexpr const char* tractor = "Tractor";
    static constexpr const char* trolley = "Trolley";

  protected:
    void onCreate() override;
};

// Rules derived from the mode number.
inline bool isFarmChore(int mode) {
    return (~mode & 1) != 0;
}
inline int farmChoresFlag(int mode) {
    return ~mode & 1;
}
inline int modeIndex(int mode) {
    return mode - 1;
}
inline int cropIndex(int mode) {
    return (mode - 1) / 2;
}
// The saved level counter of a crop mode, or null for a chore or an unknown mode.
int32_t* levelCounter(GameData& g, int mode);

}  // namespace fd
