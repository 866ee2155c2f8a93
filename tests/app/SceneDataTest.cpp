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
    const auto root = g.engine->assetsDir() / "prefabs";
    size_t count = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(root)) {
        if (f.path().extension() != ".json") continue;
        // Prefabs in sub-folders are named by their path: "gameplay/Tractor".
        auto name = std::filesystem::relative(f.path(), root).replace_extension().generic_string();
        std::string why;
        EXPECT_NE(g.engine->loader().prefab(name, &why), nullptr) << why;
        ++count;
    }
    EXPECT_GT(count, 10u);
}

}  // namespace
}  // namespace fd
