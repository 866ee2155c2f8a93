/*
 * Builds a windowless engine per test inside a scratch directory, fed by asset files the test
 * writes as text. A test calls load() first, because object() and create() work on the active
 * scene; it then steps frames() and inspects the objects, the captured log or the last render
 * list. Time advances by a fixed 1/60 s, so results don't depend on the machine's speed.
 */
#pragma once
// A headless engine over one scratch scene, "test", whose JSON each test writes, with the
// game's own materials. Objects can also be made in code once a scene is loaded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "../ScratchDir.h"
#include "platform/Engine.h"
#include "platform/NullBackend.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace scenetest {

namespace fs = std::filesystem;

class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir_ / "assets" / "scenes");
        fs::copy_file(fs::path(FD_ASSETS_DIR) / "materials.json",
                      dir_ / "assets" / "materials.json");
        writeScene(R"({"objects": []})");
        eng::EngineConfig cfg;
        cfg.assetsDir = dir_ / "assets";
        cfg.dataDir = dir_ / "data";
        cfg.consoleLog = false;
        cfg.buildList = {{"test", "test.json"}};
        cfg.fixedDt = 1.0f / 60.0f;
        auto backend = std::make_unique<eng::NullBackend>(1280, 720);
        // The engine takes ownership of the backend on the next line, so this plain pointer is
        // valid only while engine_ lives.
        backend_ = backend.get();
        engine_ = std::make_unique<eng::Engine>(std::move(cfg), std::move(backend));
        log_ = engine_->log().capture();
    }
    void TearDown() override { engine_.reset(); }

    void writeScene(const std::string& json) { writeAsset("scenes/test.json", json); }
    void writeAsset(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load reads it. It creates no directories: only assets and assets/scenes exist.
        std::ofstream(dir_ / "assets" / relative, std::ios::binary | std::ios::trunc) << text;
    }
    // Loads the scene now; fails the test with the reason when it is refused.
    void load(const std::string& json = R"({"objects": []})") {
        writeScene(json);
        std::string why;
        ASSERT_TRUE(engine_->scenes().loadNow("test", &why)) << why;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->runFrame();
    }

    eng::Engine& engine() { return *engine_; }
    eng::NullBackend& backend() { return *backend_; }
    eng::LogCapture& log() { return *log_; }
    const eng::RenderList& rendered() const { return backend_->lastRender(); }

    eng::SceneObject& object(const std::string& path) {
        eng::SceneObject* o = engine_->activeScene()->find(path);
        // Throwing ends the test with the path in the message instead of dereferencing null.
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    eng::SceneObject& create(const std::string& name, eng::Transform* parent = nullptr) {
        return engine_->activeScene()->createObject(name, parent);
    }

  private:
    enginetest::ScratchDir scratch_{"render"};
    fs::path dir_ = scratch_.path();
    eng::NullBackend* backend_ = nullptr;
    std::unique_ptr<eng::Engine> engine_;
    std::shared_ptr<eng::LogCapture> log_;
};

}  // namespace scenetest
