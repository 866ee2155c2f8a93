#pragma once
// A headless engine over the scenes in tests/fixtures/scenes, and Probe, a component that
// writes each hook it gets to the engine's Journal so tests can read the order.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "platform/Engine.h"
#include "platform/NullBackend.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace enginetest {

namespace fs = std::filesystem;

inline fs::path fixtureAssets() {
    return fs::path(FD_FIXTURES_DIR) / "scenes";
}

// Every fixture scene, named after its file, in file name order.
inline std::vector<eng::BuildEntry> fixtureBuildList() {
    std::vector<eng::BuildEntry> list;
    for (const auto& e : fs::directory_iterator(fixtureAssets() / "scenes"))
        if (e.path().extension() == ".json")
            list.push_back({e.path().stem().string(), e.path().filename().string()});
    std::sort(list.begin(), list.end(),
              [](const eng::BuildEntry& a, const eng::BuildEntry& b) { return a.name < b.name; });
    return list;
}

// Hook calls in the order they happened, as "Object:hook".
struct Journal : eng::System {
    std::vector<std::string> lines;

    size_t count(const std::string& line) const {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
    // Position of the first occurrence, or -1.
    long indexOf(const std::string& line) const {
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<long>(it - lines.begin());
    }
    std::vector<std::string> of(const std::string& object) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.rfind(object + ":", 0) == 0) out.push_back(l.substr(object.size() + 1));
        return out;
    }
};

class Probe : public eng::Component {
  public:
    // Fields, for the loader tests.
    int count = 0;
    float level = 0;
    std::string label;
    bool flag = false;
    glm::vec3 offset{0.0f};
    eng::Ref<eng::SceneObject> target;
    eng::Ref<Probe> peer;
    std::vector<eng::Ref<eng::SceneObject>> list;

    // What the named operations were called with, e.g. "SetCount(7)".
    std::vector<std::string> calls;
    int frames = 0;
    // Runs inside onFrame, after it is journalled.
    std::function<void(Probe&)> frameAction;
    // A hook ("create", "frame", ...) that throws after it is journalled.
    std::string throwIn;
    // Runs in every hook, after it is journalled.
    std::function<void(Probe&, const std::string& hook)> hookAction;

    void ping() {
        calls.push_back("Ping()");
        note("Ping");
    }
    void setCount(int v) {
        count = v;
        calls.push_back(fmt::format("SetCount({})", v));
    }
    void setLevel(float v) {
        level = v;
        calls.push_back(fmt::format("SetLevel({})", v));
    }
    void setLabel(const std::string& v) {
        label = v;
        calls.push_back(fmt::format("SetLabel({})", v));
    }
    void setFlag(bool v) {
        flag = v;
        calls.push_back(fmt::format("SetFlag({})", v));
    }

    static void describe(eng::TypeBuilder<Probe>& b) {
        b.op("Ping", &Probe::ping)
            .op("SetCount", &Probe::setCount)
            .op("SetLevel", &Probe::setLevel)
            .op("SetLabel", &Probe::setLabel)
            .op("SetFlag", &Probe::setFlag)
            .later("Ping")
            .later("SetCount")
            .later("SetFlag");
    }
    void fields(eng::FieldVisitor& v) override {
        v.field("count", count);
        v.field("level", level);
        v.field("label", label);
        v.field("flag", flag);
        v.field("offset", offset);
        v.field("target", target);
        v.field("peer", peer);
        v.field("list", list);
    }

  protected:
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override {
        ++frames;
        note("frame");
        if (frameAction) frameAction(*this);
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

  private:
    void note(const char* hook) {
        if (auto* j = engine().system<Journal>()) j->lines.push_back(object().name + ":" + hook);
        if (hookAction) hookAction(*this, hook);
        if (throwIn == hook) throw std::runtime_error(fmt::format("{} failed on purpose", hook));
    }
};

// A type whose code would call an operation later that it never registered.
class Asker : public eng::Component {
  public:
    static void describe(eng::TypeBuilder<Asker>& b) { b.later("Finish"); }
};

// One engine per test, with its own data folder.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { start(1280, 720); }
    void TearDown() override { engine_.reset(); }

    // Replaces the engine with one on a screen of w x h pixels.
    void start(int w, int h) {
        engine_.reset();
        ASSERT_FALSE(dir_.path().empty());
        eng::EngineConfig cfg;
        cfg.assetsDir = fixtureAssets();
        cfg.dataDir = dir_.path() / "data";
        cfg.consoleLog = false;
        cfg.buildList = fixtureBuildList();
        cfg.fixedDt = 1.0f / 60.0f;
        auto backend = std::make_unique<eng::NullBackend>(w, h);
        backend_ = backend.get();
        engine_ = std::make_unique<eng::Engine>(std::move(cfg), std::move(backend));
        engine_->types().add<Probe>("Probe");
        engine_->types().add<Asker>("Asker");
        journal_ = &engine_->addSystem<Journal>();
        log_ = engine_->log().capture();
    }

    eng::Engine& engine() { return *engine_; }
    eng::NullBackend& backend() { return *backend_; }
    Journal& journal() { return *journal_; }
    eng::LogCapture& log() { return *log_; }
    eng::Scene& scene() { return *engine_->activeScene(); }
    const fs::path& scratch() const { return dir_.path(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->runFrame();
    }
    // Loads a fixture scene now; fails the test with the reason when it is refused.
    void load(const std::string& name) {
        std::string why;
        ASSERT_TRUE(engine_->scenes().loadNow(name, &why)) << why;
    }
    eng::SceneObject& object(const std::string& path) {
        eng::SceneObject* o = engine_->activeScene() ? engine_->activeScene()->find(path) : nullptr;
        if (!o) o = engine_->persistentScene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    Probe& probe(const std::string& path) {
        Probe* p = object(path).getComponent<Probe>();
        if (!p) throw std::runtime_error("no probe on " + path);
        return *p;
    }
    // A new object with a probe in the active scene.
    Probe& addProbe(const std::string& name, eng::Transform* parent = nullptr) {
        return scene().createObject(name, parent).addComponent<Probe>();
    }

  private:
    ScratchDir dir_;
    eng::NullBackend* backend_ = nullptr;
    std::unique_ptr<eng::Engine> engine_;
    Journal* journal_ = nullptr;
    std::shared_ptr<eng::LogCapture> log_;
};

}  // namespace enginetest
