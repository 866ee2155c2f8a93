#pragma once
// The real gameplay scene, opened at a mode and level as the menu would, with helpers to
// deliver trigger contacts through the engine and to find objects by path.
#include "../app/GameHarness.h"
#include "gameplay/GameController.h"
#include "model/LevelManager.h"
#include "model/SaveGameData.h"
#include "platform/Lifecycle.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Canvas.h"

namespace fd::test {

struct Gameplay : Game {
    explicit Gameplay(int mode, int level, const std::string& tag = "gameplay") : Game(tag) {
        Options o;
        o.scene = LevelManager::gameplay;
        o.mode = mode;
        o.level = level;
        start(o);
        engine->runFrame();  // first frames: the level set-up
    }
    GameController& gc() { return *GameController::instance; }
    eng::SceneObject& at(const std::string& path) {
        auto* o = engine->activeScene()->find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    eng::Collider& collider(const std::string& path) {
        auto* c = at(path).getComponent<eng::Collider>();
        if (!c) throw std::runtime_error("no collider on " + path);
        return *c;
    }
    // A contact as the physics reports it: to the volume's components, from `other`.
    void enter(const std::string& volume, const std::string& other) {
        eng::lifecycleOf(*engine).deliverTrigger(at(volume), collider(other), true);
    }
    void exit(const std::string& volume, const std::string& other) {
        eng::lifecycleOf(*engine).deliverTrigger(at(volume), collider(other), false);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
};

}  // namespace fd::test
