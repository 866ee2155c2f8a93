/*
 * Runs physics tests against a real engine with a null backend, so no window is needed. SetUp
 * builds a new engine for each test and registers the logging component; the test then loads a
 * scene by name, changes components through the lookups, steps frames and reads positions or
 * logged events. The engine owns the backend, and the fixture keeps only a plain pointer to it for
 * feeding input and reading output.
 */
#pragma once
// A headless engine over the scenes in tests/fixtures/physics, at 1/60 s a frame, and
// TriggerLog, a component that writes down the trigger enters and exits it gets.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../ScratchDir.h"
#include "platform/Engine.h"
#include "platform/NullBackend.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleSystem.h"

namespace physicstest {

namespace fs = std::filesystem;

// "enter:Gate" / "exit:Gate", named after the other collider's object, and where this
// object was (world z) at each event.
class TriggerLog : public eng::Component {
  public:
    // Both vectors grow together in note(), so the same index means the same event.
    std::vector<std::string> lines;
    std::vector<float> atZ;
    size_t count(const std::string& line) const {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }

  protected:
    void onTriggerEnter(eng::Collider& other) override { note("enter:", other); }
    void onTriggerExit(eng::Collider& other) override { note("exit:", other); }

  private:
    void note(const char* what, eng::Collider& other) {
        lines.push_back(what + other.object().name);
        atZ.push_back(transform().position().z);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::path assets = fs::path(FD_FIXTURES_DIR) / "physics";
        eng::EngineConfig cfg;
        cfg.assetsDir = assets;
        cfg.dataDir = dir_ / "data";
        cfg.consoleLog = false;
        cfg.fixedDt = 1.0f / 60.0f;
        // A file gate.json is listed under the name "gate", which is what load() takes.
        for (const auto& e : fs::directory_iterator(assets / "scenes"))
            if (e.path().extension() == ".json")
                cfg.buildList.push_back({e.path().stem().string(), e.path().filename().string()});
        // Directory iteration has no specified order; sorting by name gives the same build list on
        // every machine.
        std::sort(
            cfg.buildList.begin(), cfg.buildList.end(),
            [](const eng::BuildEntry& a, const eng::BuildEntry& b) { return a.name < b.name; });
        auto backend = std::make_unique<eng::NullBackend>(1280, 720);
        // Taken before the move below, which leaves the local unique_ptr null.
        backend_ = backend.get();
        engine_ = std::make_unique<eng::Engine>(std::move(cfg), std::move(backend));
        // Must come before the first load, since scene files name this type. A name can be
        // registered only once per engine, which holds because each test has its own.
        engine_->types().add<TriggerLog>("TriggerLog");
        log_ = engine_->log().capture();
    }
    // Ends the engine while the scratch directory member behind its dataDir still exists; backend_
    // must not be used after this.
    void TearDown() override { engine_.reset(); }

    eng::Engine& engine() { return *engine_; }
    eng::NullBackend& backend() { return *backend_; }
    eng::LogCapture& log() { return *log_; }
    // Needs an active scene, so load() comes first in a test.
    eng::Scene& scene() { return *engine_->activeScene(); }
    eng::PhysicsSystem& physics() { return *engine_->system<eng::PhysicsSystem>(); }
    eng::VehicleSystem& kit() { return *engine_->system<eng::VehicleSystem>(); }

    void load(const std::string& name) {
        std::string why;
        // A failed ASSERT returns from load() alone: the failure is recorded, but the calling test
        // carries on.
        ASSERT_TRUE(engine_->scenes().loadNow(name, &why)) << why;
    }
    // Runs frames; `keys` are held on the keyboard through all of them.
    void frames(int n, const eng::InputFrame* keys = nullptr) {
        for (int i = 0; i < n; ++i) {
            if (keys) {
                // Written again before every frame, so the keys stay held whatever a frame does to
                // the pending input. Only these three fields are passed on.
                auto& in = backend_->pendingInput();
                in.throttle = keys->throttle;
                in.brake = keys->brake;
                in.steer = keys->steer;
            }
            engine_->runFrame();
        }
    }
    void seconds(float s, const eng::InputFrame* keys = nullptr) {
        // Adding a half rounds to the nearest frame: 0.33 s is 19.8 frames and runs 20, where
        // plain truncation would run 19. The 60 has to match fixedDt in SetUp.
        frames(static_cast<int>(s * 60.0f + 0.5f), keys);
    }

    // Throws on an unknown path, as a reference cannot be null; gtest turns the exception into a
    // failure of that test. get() does the same for a missing component.
    eng::SceneObject& object(const std::string& path) {
        eng::SceneObject* o = scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& get(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    TriggerLog& triggers(const std::string& path) { return get<TriggerLog>(path); }
    glm::vec3 pos(const std::string& path) { return object(path).transform().position(); }

  private:
    // Has to stay declared above dir_, whose initializer reads it.
    enginetest::ScratchDir scratch_{"physics"};
    fs::path dir_ = scratch_.path();
    eng::NullBackend* backend_ = nullptr;
    std::unique_ptr<eng::Engine> engine_;
    std::shared_ptr<eng::LogCapture> log_;
};

using Lines = std::vector<std::string>;

}  // namespace physicstest
