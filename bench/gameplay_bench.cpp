// The gameplay scene: how long it takes to load, and what a frame costs while the bot
// ploughs, headless and in a real window (the windowed run needs a display; xvfb-run gives one).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "ScratchDir.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "model/LevelManager.h"
#include "platform/NullBackend.h"

#ifdef FD_HAVE_WINDOW
#include "platform/sdl/SdlBackend.h"
#endif

namespace {

namespace fs = std::filesystem;

using Folder = fd::bench::ScratchDir;

// Options that go straight to the gameplay scene on the ploughing level. Save data goes into the
// caller's folder, so callers declare the folder before the engine: locals are destroyed in
// reverse order, and the folder is then removed only after the engine is gone.
fd::Options ploughing(const Folder& f, bool headless) {
    fd::Options o;
    o.headless = headless;
    o.dataDir = f.path().string();
    o.scene = fd::LevelManager::gameplay;
    o.mode = fd::LevelManager::Wheat;
    o.level = fd::LevelManager::Ploughing;
    return o;
}

void BM_GameplaySceneLoad(benchmark::State& state) {
    Folder f;
    auto o = ploughing(f, true);
    auto engine = fd::makeGameEngine(o, nullptr);
    std::string why;
    // The engine is started without a scene name, so that the gameplay load happens in the timed
    // loop and not here.
    fd::Options launch = o;
    launch.scene.clear();
    fd::startGame(*engine, launch, &why);
    // One engine serves the whole run, so each load after the first begins from the state the
    // previous one left. Creating and starting the engine stays outside the timing.
    for (auto _ : state) {
        bool ok = engine->scenes().loadNow(fd::LevelManager::gameplay, &why);
        if (!ok) state.SkipWithError(why.c_str());
    }
    state.counters["objects"] = static_cast<double>(engine->activeScene()->objectCount());
}
BENCHMARK(BM_GameplaySceneLoad)->Unit(benchmark::kMillisecond);

// Shared body of both frame benchmarks. It takes ownership of the backend and hands it to the
// engine. A quality of -1 is passed on as it is by the headless run, while the windowed run gives
// 0 to 2. A failed start is reported as a skip and no frame is timed.
void frames(benchmark::State& state, std::unique_ptr<eng::Backend> backend, bool headless,
            int quality = -1) {
    Folder f;
    auto o = ploughing(f, headless);
    o.quality = quality;
    auto engine = fd::makeGameEngine(o, std::move(backend));
    std::string why;
    if (!fd::startGame(*engine, o, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    fd::Autoplay bot(*engine);
    for (int i = 0; i < 600; ++i) {  // ten seconds in: on the way to the plough
        // The bot goes first: it queues the taps and sets the vehicle inputs that the frame after
        // it works with.
        bot.beforeFrame();
        engine->runFrame(1.0 / 60.0);
    }
    // The bot's own decisions are inside the timing, and the level plays on from one iteration to
    // the next, so the result is an average over a moving stretch of play.
    for (auto _ : state) {
        bot.beforeFrame();
        engine->runFrame(1.0 / 60.0);
    }
    state.counters["objects"] = static_cast<double>(engine->activeScene()->objectCount());
    // Only the null backend has a last render to count, so in a window the cast gives null and
    // these two counters are left out. They describe the final frame, not an average.
    if (auto* null = dynamic_cast<eng::NullBackend*>(&engine->backend())) {
        state.counters["meshes"] = static_cast<double>(null->lastRender().meshes.size());
        state.counters["ui"] = static_cast<double>(null->lastRender().ui.size());
    }
}

void BM_GameplayFrameHeadless(benchmark::State& state) {
    frames(state, nullptr, true);
}
BENCHMARK(BM_GameplayFrameHeadless)->Unit(benchmark::kMicrosecond);

#ifdef FD_HAVE_WINDOW
// At 1280x720 and at each quality level (the argument).
void BM_GameplayFrameWindowed(benchmark::State& state) {
    std::string why;
    auto backend =
        eng::makeSdlBackend(eng::WindowSettings{.keepFrames = false}, &why, FD_ASSETS_DIR);
    if (!backend) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    frames(state, std::move(backend), false, static_cast<int>(state.range(0)));
}
// Both ends of the range count, so this runs three times, with 0, 1 and 2.
BENCHMARK(BM_GameplayFrameWindowed)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
