#include "app/Game.h"

#include <fmt/format.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/Autoplay.h"
#include "app/BackgroundTrip.h"
#include "app/DebugOverlay.h"
#include "app/FrameStats.h"
#include "app/GameTypes.h"
#include "app/QualityStepDown.h"
#include "app/SceneList.h"
#include "frontend/SaveNotice.h"
#include "gameplay/CamManagement.h"
#include "gameplay/GameController.h"
#include "model/LevelManager.h"
#include "model/SaveGameData.h"
#include "platform/NullBackend.h"
#include "platform/sdk/Ads.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FolderLock.h"

#ifdef FD_HAVE_WINDOW
#include "platform/sdl/SdlBackend.h"
#endif

namespace fd {

std::filesystem::path defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::filesystem::path(x) / "fieldday";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local/share/fieldday";
    return std::filesystem::current_path() / "fieldday-data";
}

std::filesystem::path dataDirOf(const Options& o) {
    return o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
}

std::filesystem::path assetsRoot() {
    if (const char* a = std::getenv("FIELDDAY_ASSETS"); a && *a) return a;
    return FD_ASSETS_DIR;
}

std::unique_ptr<eng::Engine> makeGameEngine(const Options& o,
                                            std::unique_ptr<eng::Backend> backend) {
    eng::EngineConfig cfg;
    cfg.assetsDir = assetsRoot();
    cfg.dataDir = dataDirOf(o);
    cfg.buildList = sceneList();
    cfg.fixedDt = o.fixedDt > 0 ? o.fixedDt : (o.headless ? 1.0f / 60.0f : 0.0f);
    if (!backend) backend = std::make_unique<eng::NullBackend>();
    auto engine = std::make_unique<eng::Engine>(std::move(cfg), std::move(backend));
    // The game brings the ads SDK; the engine only keeps it until the scenes are gone.
    auto& ads = engine->addService<eng::AdsSdk>(*engine);
    registerGameTypes(engine->types(), ads);
    engine->addSystem<DebugOverlay>(*engine);  // F1
    if (o.quality >= 0) engine->platform().forceQualityLevel(o.quality);
    ads.setSeed(o.seed);
    // A bad --ads value keeps the settings from the preferences, and says why.
    if (std::string why; !o.ads.empty() && !ads.applySettings(o.ads, &why))
        engine->log().error("--ads {}: {}", o.ads, why);
    return engine;
}

bool startGame(eng::Engine& engine, const Options& o, std::string* why) {
    if (!engine.scenes().loadNow("Launch", why)) return false;
    if (o.scene.empty()) return true;
    if (engine.scenes().indexOf(o.scene) < 0) {
        if (why) *why = fmt::format("scene \"{}\" is not in the build list", o.scene);
        return false;
    }
    // Straight into a scene, as if the menu had chosen: the holders of the launch scene are
    // already persistent.
    if (LevelManager::instance) {
        if (o.mode) LevelManager::instance->mode = static_cast<LevelManager::Mode>(o.mode);
        if (o.level) LevelManager::instance->level = static_cast<LevelManager::Level>(o.level);
        if (o.scene == LevelManager::gameplay)
            LevelManager::instance->scene = LevelManager::Scene::Gameplay;
    }
    return engine.scenes().loadNow(o.scene, why);
}

namespace {
// When the field task ended, when the view cut to the field and when the level completed, as
// seen from outside the game: for checking a whole run's timing.
struct LevelTimeline {
    double taskDoneAt = -1, cutAt = -1, completedAt = -1;
    bool wasWorking = false;
    void observe(double now) {
        auto* gc = GameController::instance.get();
        if (!gc || !gc->levelTask) return;
        bool working = gc->levelTask->doTask;
        if (wasWorking && !working && taskDoneAt < 0) taskDoneAt = now;
        wasWorking = working;
        if (cutAt < 0 && gc->camManagement && gc->camManagement->fieldCam &&
            gc->camManagement->fieldCam->activeInHierarchy())
            cutAt = now;
        if (completedAt < 0 && gc->levelCompletedRan()) completedAt = now;
    }
};
// Levels completed and left for the main menu: by the time the menu runs, the gameplay scene
// has unloaded and written the progress to the file.
struct LevelsPlayed {
    int done = 0;
    bool completed = false;
    void observe(eng::Engine& engine) {
        auto* s = engine.activeScene();
        if (!s) return;
        if (s->name() == LevelManager::gameplay) {
            auto* gc = GameController::instance.get();
            completed = completed || (gc && gc->levelCompletedRan());
        } else if (s->name() == LevelManager::mainmenu && completed) {
            completed = false;
            ++done;
        }
    }
};
}  // namespace

namespace {
// A scene's refusal for the screen: which scene, and the cause without the paths.
std::string sceneFailureShort(const std::string& why) {
    size_t head = why.find(": ");
    size_t tail = why.rfind(": ");
    if (head == std::string::npos) return why;
    return why.substr(0, head) + ": " + why.substr(tail + 2);
}

// Leaving the game: the running scene unloads now, while the record's holder still lives,
// so that the save points of its controllers run and a failed save changes the status.
int finishGame(eng::Engine& engine, int status) {
    engine.replaceActiveScene(nullptr);
    if (SaveGameData::instance && SaveGameData::instance->saveFailed()) {
        std::fprintf(stderr, "fieldday: progress could not be saved: %s\n",
                     SaveGameData::instance->firstFailure().c_str());
        if (status == 0 || status == 3) return kExitSaveFailed;
    }
    return status;
}

// Frames until the run is done; the status it ends with.
int playUntilDone(eng::Engine* engine, const Options& o);
}  // namespace

int runGame(const Options& o) {
    // Before anything is read or written: a second copy on the folder leaves it alone.
    const auto dataDir = dataDirOf(o);
    std::error_code made;
    std::filesystem::create_directories(dataDir, made);
    bool held = false;
    std::string lockWhy;
    auto lock = eng::FolderLock::acquire(dataDir, &held, &lockWhy);
    if (held) {
        std::fprintf(stderr, "fieldday: %s\n", lockWhy.c_str());
        return 1;
    }
    // What the window says before the engine's log exists waits for it, off stdout.
    auto early = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
    auto earlyLog = std::make_shared<spdlog::logger>("fieldday-start", early);
    earlyLog->set_level(spdlog::level::debug);
    spdlog::set_default_logger(earlyLog);
    std::unique_ptr<eng::Backend> backend;
    if (!o.headless) {
#ifdef FD_HAVE_WINDOW
        std::string why;
        // Only a run that saves a screenshot pays for keeping each frame.
        eng::WindowSettings ws{o.windowWidth, o.windowHeight, o.fullscreen, !o.screenshot.empty()};
        backend = eng::makeSdlBackend(ws, &why, assetsRoot().string());
        if (!backend) {
            std::fprintf(stderr, "fieldday: no window: %s (try --headless)\n", why.c_str());
            return 1;
        }
#else
        std::fprintf(stderr, "fieldday: this build has no window; use --headless\n");
        return 1;
#endif
    }
    auto engine = makeGameEngine(o, std::move(backend));
    engine->log().makeDefault();
    for (const auto& m : early->last_raw())
        engine->log().line(m.level, std::string(m.payload.data(), m.payload.size()));
    // A folder that cannot hold the lock file is reported by the engine itself when it cannot
    // be written either; otherwise the game runs unguarded and says so.
    if (!lock && eng::prepareDataFolder(dataDir).empty())
        engine->log().error("{}; another copy of the game could use the folder at once", lockWhy);
    std::string why;
    if (!startGame(*engine, o, &why)) {
        std::fprintf(stderr, "fieldday: %s\n", why.c_str());
        return 1;
    }
    return finishGame(*engine, playUntilDone(engine.get(), o));
}

namespace {
int playUntilDone(eng::Engine* engine, const Options& o) {
    std::unique_ptr<Autoplay> bot;
    if (o.autoplay) bot = std::make_unique<Autoplay>(*engine);
    // Headless runs read the run's clock and may script a trip to the background.
    auto* headless = dynamic_cast<eng::NullBackend*>(&engine->backend());
    BackgroundTrip trip(o.backgroundAt, o.away);
    if (headless) trip.installClock(*engine);
    bool tripReported = false;
    LevelTimeline timeline;
    LevelsPlayed played;
    FrameStats stats;
    // Only a window's frames say what the machine holds; headless ones draw nothing.
    std::unique_ptr<QualityStepDown> stepDown;
    if (!headless) stepDown = std::make_unique<QualityStepDown>(*engine);
    // Printed on every way out of the loop, once the window is still there to be measured.
    struct PrintStats {
        const FrameStats* stats;
        ~PrintStats() {
            if (stats) std::fprintf(stdout, "%s\n", stats->summary().c_str());
        }
    } printStats{o.frameStats ? &stats : nullptr};
    bool shot = false;
    std::optional<std::chrono::steady_clock::time_point> failedAt;
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        double real = 0;
        if (headless) {
            trip.beforeFrame(*engine, *headless);
        } else if (engine->inBackground()) {
            // Away: sleep until the platform has news, then start the frame clock afresh.
            engine->backend().waitForEvents();
            last = std::chrono::steady_clock::now();
        } else {
            engine->backend().waitFrame(engine->platform().targetFrameRate());
            auto now = std::chrono::steady_clock::now();
            real = std::min(0.25, std::chrono::duration<double>(now - last).count());
            last = now;
        }
        const auto workStart = std::chrono::steady_clock::now();
        if (bot && !engine->inBackground()) bot->beforeFrame();
        engine->runFrame(real);
        const double workMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - workStart)
                .count();
        if (o.frameStats) stats.add(workMs);
        if (stepDown && !engine->inBackground()) stepDown->afterFrame(workMs, real);
        if (trip.returned() && !tripReported) {
            tripReported = true;
            std::fprintf(stderr, "fieldday: %s\n", trip.summary().c_str());
        }
        if (!o.screenshot.empty() && !shot && engine->time().time() >= o.screenshotAt) {
            shot = true;
            if (!engine->backend().saveScreenshot(o.screenshot)) {
                std::fprintf(stderr, "fieldday: screenshot not saved to %s\n",
                             o.screenshot.c_str());
                return 1;
            }
        }
        // A screen that cannot load ends the run: the old one would stay for ever, waiting.
        if (engine->scenes().loadsFailed() > 0) {
            const auto now = std::chrono::steady_clock::now();
            if (!failedAt) {
                std::fprintf(stderr, "fieldday: %s\n", engine->scenes().lastFailure().c_str());
                if (headless) return 1;
                // In the window the player reads why before it closes.
                SaveNotice::Show(*engine, "The game cannot go on",
                                 sceneFailureShort(engine->scenes().lastFailure()));
                failedAt = now;
            } else if (now - *failedAt > std::chrono::duration<double>(SaveNotice::shownSeconds)) {
                return 1;
            }
            continue;
        }
        if (!o.untilScene.empty() && engine->activeScene() &&
            engine->activeScene()->name() == o.untilScene)
            return 0;
        if (o.untilComplete) timeline.observe(engine->time().time());
        if (o.untilComplete && timeline.completedAt >= 0) {
            std::fprintf(
                stderr,
                "fieldday: task done at %.3f s, camera cut at %.3f s, level completed at %.3f s\n",
                timeline.taskDoneAt, timeline.cutAt, timeline.completedAt);
            return 0;
        }
        if (o.levels > 0) {
            played.observe(*engine);
            if (played.done >= o.levels) return 0;
        }
        if (engine->quitRequested()) return 0;
        if (o.maxSeconds > 0 && engine->time().time() >= o.maxSeconds) {
            if (o.levels > 0) {
                std::fprintf(stderr,
                             "fieldday: %d of %d levels played in %.1f s of game time (%s)\n",
                             played.done, o.levels, o.maxSeconds,
                             bot ? bot->status().c_str() : "no autoplay");
                return 3;
            }
            if (o.untilComplete) {
                std::fprintf(stderr,
                             "fieldday: the level did not complete in %.1f s of game time (%s)\n",
                             o.maxSeconds, bot ? bot->status().c_str() : "no autoplay");
                return 3;
            }
            if (!o.untilScene.empty()) {
                std::fprintf(stderr, "fieldday: \"%s\" not reached in %.1f s of game time\n",
                             o.untilScene.c_str(), o.maxSeconds);
                return 3;
            }
            return 0;
        }
    }
}
}  // namespace

}  // namespace fd
