// Frame cost of the start-up screens (launch bar, splash, main menu), headless and in a real
// window, and the whole chain from launch to the first main-menu frame. The windowed runs
// need a display (xvfb-run gives one).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "ScratchDir.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "platform/Engine.h"

#ifdef FD_HAVE_WINDOW
#include "platform/sdl/SdlBackend.h"
#endif

namespace {

using DataDir = fd::bench::ScratchDir;

namespace fs = std::filesystem;

const char* const kScenes[] = {"Launch", "SplashScreen", "MainMenu Scene"};

// An engine showing one start-up scene, held still (time scale 0) so the bar never moves on.
std::unique_ptr<eng::Engine> engineOn(const std::string& scene, bool windowed, const DataDir& data,
                                      std::string* why) {
    fd::Options o;
    o.dataDir = data.path();
    o.headless = !windowed;
    std::unique_ptr<eng::Backend> backend;
#ifdef FD_HAVE_WINDOW
    if (windowed) {
        // As the game draws when it saves no screenshot.
        backend = eng::makeSdlBackend({.keepFrames = false}, why);
        if (!backend) return nullptr;
        backend->setVsync(0);
    }
#else
    if (windowed) {
        *why = "this build has no window";
        return nullptr;
    }
#endif
    auto engine = fd::makeGameEngine(o, std::move(backend));
    if (scene != "Launch") o.scene = scene;
    if (!fd::startGame(*engine, o, why)) return nullptr;
    engine->runFrame(1.0 / 60.0);
    engine->time().setTimeScale(0.0f);
    return engine;
}

void startupFrame(benchmark::State& state, bool windowed) {
    const std::string scene = kScenes[state.range(0)];
    state.SetLabel(scene);
    if (windowed) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            state.SkipWithError("no display (run under xvfb-run)");
            return;
        }
    }
    DataDir data;
    std::string why;
    auto engine = engineOn(scene, windowed, data, &why);
    if (!engine) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) engine->runFrame(1.0 / 60.0);
}

void BM_StartupFrameHeadless(benchmark::State& state) {
    startupFrame(state, false);
}
void BM_StartupFrameWindowed(benchmark::State& state) {
    startupFrame(state, true);
}
BENCHMARK(BM_StartupFrameHeadless)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartupFrameWindowed)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Every frame from the launch scene to the first main-menu frame at 60 frames a second.
void BM_StartupChainHeadless(benchmark::State& state) {
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DataDir data;
        fd::Options o;
        o.dataDir = data.path();
        o.headless = true;
        auto engine = fd::makeGameEngine(o, nullptr);
        std::string why;
        state.ResumeTiming();
        if (!fd::startGame(*engine, o, &why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        for (int i = 0; i < 60 * 30; ++i) {
            engine->runFrame();
            ++frames;
            if (engine->activeScene() && engine->activeScene()->name() == "MainMenu Scene") break;
        }
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartupChainHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
