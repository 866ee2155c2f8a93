// Engine costs a player feels: start-up to the first main-menu frame from a fresh install,
// loading the launch scene, and the frame loop's own overhead on a large idle scene.
// (Per-screen start-up frame costs are in startup_bench.cpp.)
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "ScratchDir.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/Engine.h"
#include "platform/NullBackend.h"

namespace {

using fd::bench::ScratchDir;

namespace fs = std::filesystem;

constexpr const char* kMainMenu = "MainMenu Scene";
constexpr int kMaxStartupFrames = 60 * 120;  // two minutes of game time

fd::Options headlessOptions(const fs::path& dataDir) {
    fd::Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    return o;
}

bool inScene(eng::Engine& e, const char* name) {
    return e.activeScene() && e.activeScene()->name() == name;
}

// Frames until the main menu runs; -1 when it never comes.
int runToMainMenu(eng::Engine& e) {
    for (int f = 1; f <= kMaxStartupFrames; ++f) {
        e.runFrame();
        if (inScene(e, kMainMenu)) return f;
    }
    return -1;
}

// The whole chain a player waits through on a first start: engine, launch scene, loading
// bars, privacy step, splash, up to the first main-menu frame. Each run starts from an empty
// data folder, as a fresh install does.
void BM_StartupToMainMenu(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<ScratchDir>();
        if (dir->path().empty()) return state.SkipWithError("no scratch folder");
        fd::Options o = headlessOptions(dir->path());
        state.ResumeTiming();

        auto engine = fd::makeGameEngine(o, nullptr);
        std::string why;
        if (!fd::startGame(*engine, o, &why)) return state.SkipWithError(why.c_str());
        frames = runToMainMenu(*engine);

        state.PauseTiming();
        if (frames < 0) return state.SkipWithError("the main menu never came");
        engine.reset();
        dir.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartupToMainMenu)->Unit(benchmark::kMillisecond);

// Reading, building and starting the launch scene on a fresh engine.
void BM_LoadLaunchScene(benchmark::State& state) {
    ScratchDir dir;
    if (dir.path().empty()) return state.SkipWithError("no scratch folder");
    fd::Options o = headlessOptions(dir.path());
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = fd::makeGameEngine(o, nullptr);
        state.ResumeTiming();

        std::string why;
        if (!engine->scenes().loadNow("Launch", &why)) return state.SkipWithError(why.c_str());

        state.PauseTiming();
        objects = engine->activeScene()->objectCount() + engine->persistentScene().objectCount();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadLaunchScene)->Unit(benchmark::kMicrosecond);

// A component with a frame hook that does almost nothing: what is measured is the engine's
// walk over objects and components.
class Idle : public eng::Component {
  public:
    float t = 0;

  protected:
    void onFrame() override { t += engine().time().deltaTime(); }
};

// Rows of props with a few children each, as a farm yard has: one object in four with a
// component, one in eight inactive.
void BM_IdleSceneFrame(benchmark::State& state) {
    ScratchDir dir;
    if (dir.path().empty()) return state.SkipWithError("no scratch folder");
    eng::EngineConfig cfg;
    cfg.dataDir = dir.path();
    cfg.consoleLog = false;
    cfg.fixedDt = 1.0f / 60.0f;
    eng::Engine engine(std::move(cfg), std::make_unique<eng::NullBackend>());
    engine.types().add<Idle>("Idle");
    auto scene = engine.newScene("Idle", 0);
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; i += 4) {
        eng::SceneObject& root = scene->createObject("Prop " + std::to_string(i));
        root.transform().localPosition = {static_cast<float>(i % 50), 0,
                                          static_cast<float>(i / 50)};
        root.addComponent<Idle>();
        for (int c = 1; c < 4 && i + c < objects; ++c) {
            eng::SceneObject& child = scene->createObject("Part", &root.transform());
            if ((i + c) % 8 == 0) child.setActive(false);
        }
    }
    engine.replaceActiveScene(std::move(scene));
    engine.runFrame();  // first frames out of the way
    for (auto _ : state) engine.runFrame();
    state.counters["objects"] = static_cast<double>(engine.activeScene()->objectCount());
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_IdleSceneFrame)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
