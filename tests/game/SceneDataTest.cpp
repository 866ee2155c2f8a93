#include "GameHarness.h"
#include "app/SceneList.h"
#include "model/LevelManager.h"
#include "platform/SceneLoader.h"

namespace fd {
namespace {

// Every scene of the build list loads with every reference resolved, every component type
// and operation known, and every material defined: not one error line.
TEST(SceneData, EverySceneOfTheBuildListLoadsCleanly) {
    test::Game g("scenes");
    g.start();
    // The gameplay scene reads the choice the menu makes.
    LevelManager::instance->mode = LevelManager::Wheat;
    LevelManager::instance->level = LevelManager::Ploughing;
    for (const auto& entry : sceneList()) {
        std::string why;
        EXPECT_TRUE(g.engine->scenes().loadNow(entry.name, &why)) << entry.name << ": " << why;
        g.frames(1);  // first frames run; the privacy step asks for the next scene here
        EXPECT_EQ(g.sceneName(), entry.name);
    }
    EXPECT_EQ(g.log->errors(), std::vector<std::string>{});
}

TEST(SceneData, EveryPrefabParses) {
    test::Game g("prefabs");
    for (const auto& f : std::filesystem::directory_iterator(g.engine->assetsDir() / "prefabs")) {
        std::string why;
        EXPECT_NE(g.engine->loader().prefab(f.path().stem().string(), &why), nullptr) << why;
    }
}

}  // namespace
}  // namespace fd
