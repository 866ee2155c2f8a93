/*
 * Returns a newly built table of six entries, each pairing a scene's name with a JSON file name.
 */
#include "app/SceneList.h"

namespace fd {

std::vector<eng::BuildEntry> sceneList() {
    return {
        {"Launch", "launch.json"},
        {"Splash", "splash.json"},
        {"SplashScreen", "splash_screen.json"},
        {"MainMenu Scene", "main_menu.json"},
        {"Before Farming", "yard.json"},
        {"Gameplay Scene", "gameplay.json"},
    };
}

}  // namespace fd
