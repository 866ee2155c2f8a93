#pragma once
// The real menu and yard scenes, reached after the launch scene made the persistent holders,
// with a record set up first and taps through the same pointer path as the mouse.
#include <stdexcept>

#include "../app/GameHarness.h"
#include "model/LevelManager.h"
#include "model/SaveGameData.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace fd::test {

struct FrontEnd : Game {
    explicit FrontEnd(const std::string& tag = "frontend") : Game(tag) {
        start();
        engine->scenes().setDeterministic(true);
        LevelManager::isNextLevel = LevelManager::isNextMission = false;
    }
    ~FrontEnd() { LevelManager::isNextLevel = LevelManager::isNextMission = false; }
    GameData& record() { return SaveGameData::instance->gameData; }
    // Loads a scene now and runs its first frame.
    void open(const char* scene) {
        std::string why;
        ASSERT_TRUE(engine->scenes().loadNow(scene, &why)) << why;
        engine->runFrame();
    }
    void openYard(int mode, int level) {
        LevelManager::instance->mode = static_cast<LevelManager::Mode>(mode);
        LevelManager::instance->level = static_cast<LevelManager::Level>(level);
        open(LevelManager::PreFarming);
    }
    eng::SceneObject& at(const std::string& path) {
        auto* o = engine->activeScene()->find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return engine->ui().shown(at(path)); }
    std::string text(const std::string& path) { return at(path).getComponent<eng::Text>()->text; }
    // A press and release at the middle of the widget, as a player taps it.
    void tap(const std::string& path) {
        auto r = engine->ui().screenRect(at(path));
        ASSERT_TRUE(r) << path;
        float x = r->x + r->w / 2, y = r->y + r->h / 2;
        backend->queue({eng::PointerEvent::Type::Down, 1, x, y});
        backend->queue({eng::PointerEvent::Type::Up, 1, x, y});
        engine->runFrame();
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
};

}  // namespace fd::test
