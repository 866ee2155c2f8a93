#include "app/Game.h"

#include <fmt/format.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "app/Autoplay.h"
#include "app/BackgroundTrip.h"
#include "app/DebugOverlay.h"
#include "app/FrameStats.h"
#include "app/GameTypes.h"
#include "app/InputRecording.h"
#include "app/InputTap.h"
#include "app/InvariantCheck.h"
#include "app/QualityStepDown.h"
#include "app/RunClock.h"
#include "app/SceneList.h"
#include "frontend/SaveNotice.h"
#include "gameplay/CamManagement.h"
#include "gameplay/GameController.h"
#include "looks/FieldLooks.h"
#include "model/LevelManager.h"
#include "model/SaveGameData.h"
#include "platform/NullBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/Ads.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FolderLock.h"
#include "platform/vehicle/VehicleSystem.h"

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "settings/GraphicSettings.h"

#ifdef FD_HAVE_WINDOW
#include <SDL.h>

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
    cfg.fixedDt = o.fixedDt > 0                              ? o.fixedDt
                  : o.headless && !o.frameTimesFromRecording ? 1.0f / 60.0f
                                                             : 0.0f;
    cfg.repeatable = !o.record.empty() || !o.replay.empty() || o.chaos.has_value();
    if (!backend) backend = std::make_unique<eng::NullBackend>();
    auto engine = std::make_unique<eng::Engine>(std::move(cfg), std::move(backend));
    // The game brings the ads SDK; the engine only keeps it until the scenes are gone.
    auto& ads = engine->addService<eng::AdsSdk>(*engine);
    registerGameTypes(engine->types(), ads);
    if (auto* render = engine->system<eng::RenderSystem>()) addFieldLooks(*render);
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
        if (cutAt < 0 && gc->camManagement && gc->camManagement->fieldViewShown()) cutAt = now;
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

// What a run keeps beside the engine: the clock the ads read, and the recording it writes.
struct Run {
    RunClock clock;
    RecordingBackend* recorder = nullptr;
    RecordingWriter writer;
    long long frames = 0;
};

// Where a chaos run keeps its recording: beside its data folder.
std::filesystem::path recordingBeside(const std::filesystem::path& dataDir) {
    std::filesystem::path d = dataDir.lexically_normal();
    if (d.filename().empty()) d = d.parent_path();
    return d.parent_path() / (d.filename().string() + ".recording.jsonl");
}

BotAxes botAxes(eng::Engine& engine) {
    auto* kit = engine.system<eng::VehicleSystem>();
    if (!kit) return {};
    return {kit->bot.active, kit->bot.throttle, kit->bot.brake, kit->bot.steer};
}

#ifdef FD_HAVE_WINDOW
// The level the run starts at, as the game will choose it: --quality, or else the device's
// memory under the ceiling a slow machine left in the preferences.
int startQuality(const Options& o) {
    if (o.quality >= 0) return o.quality;
    int level = qualityTierFor(SDL_GetSystemRAM()).level;
    eng::Log quiet(false, {});  // the engine reports a broken file itself
    const eng::Preferences prefs(dataDirOf(o) / "preferences.json", quiet);
    if (prefs.hasKey(QualityStepDown::kPrefKey))
        level = std::min(level, prefs.getInt(QualityStepDown::kPrefKey, 2));
    return level;
}
#endif

std::unique_ptr<eng::Backend> openBackend(const Options& o, int width, int height) {
    if (o.headless) return std::make_unique<eng::NullBackend>(width, height);
#ifdef FD_HAVE_WINDOW
    std::string why;
    // Only a run that saves a screenshot pays for keeping each frame.
    eng::WindowSettings ws{width, height, o.fullscreen, !o.screenshot.empty(), startQuality(o)};
    auto backend = eng::makeSdlBackend(ws, &why, assetsRoot().string());
    if (!backend) std::fprintf(stderr, "fieldday: no window: %s (try --headless)\n", why.c_str());
    return backend;
#else
    std::fprintf(stderr, "fieldday: this build has no window; use --headless\n");
    return nullptr;
#endif
}

// Frames until the run is done; the status it ends with.
int playUntilDone(eng::Engine* engine, const Options& o, Run& run);
int replay(const Options& o);
}  // namespace

namespace {
// What a run holds before its engine exists: the data folder's lock, and the lines logged
// before the engine's log can take them.
struct Opening {
    std::optional<eng::FolderLock> lock;
    std::string lockWhy;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> early;
};

// Before anything is read or written: a second copy on the folder leaves it alone. False
// (having said why) when another copy holds it.
bool openRun(const std::filesystem::path& dataDir, Opening& out) {
    std::error_code made;
    std::filesystem::create_directories(dataDir, made);
    bool held = false;
    out.lock = eng::FolderLock::acquire(dataDir, &held, &out.lockWhy);
    if (held) {
        std::fprintf(stderr, "fieldday: %s\n", out.lockWhy.c_str());
        return false;
    }
    // What the window says before the engine's log exists waits for it, off stdout.
    out.early = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
    auto earlyLog = std::make_shared<spdlog::logger>("fieldday-start", out.early);
    earlyLog->set_level(spdlog::level::debug);
    spdlog::set_default_logger(earlyLog);
    return true;
}

void engineOpened(eng::Engine& engine, const std::filesystem::path& dataDir, Opening& opening) {
    engine.log().makeDefault();
    for (const auto& m : opening.early->last_raw())
        engine.log().line(m.level, std::string(m.payload.data(), m.payload.size()));
    // A folder that cannot hold the lock file is reported by the engine itself when it cannot
    // be written either; otherwise the game runs unguarded and says so.
    if (!opening.lock && eng::prepareDataFolder(dataDir).empty())
        engine.log().error("{}; another copy of the game could use the folder at once",
                           opening.lockWhy);
}
}  // namespace

int runGame(const Options& o) {
    if (!o.replay.empty()) return replay(o);
    const auto dataDir = dataDirOf(o);
    Opening opening;
    if (!openRun(dataDir, opening)) return 1;
    auto backend = openBackend(o, o.windowWidth, o.windowHeight);
    if (!backend) return 1;
    Run run;
    // Chaos runs always record, and keep the recording only when they fail.
    std::filesystem::path recordTo = !o.record.empty() ? std::filesystem::path(o.record)
                                     : o.chaos         ? recordingBeside(dataDir)
                                                       : std::filesystem::path();
    RecordingHeader header;
    if (!recordTo.empty()) {
        header.files = readStartFiles(dataDir);
        auto tap = std::make_unique<RecordingBackend>(std::move(backend), run.clock, !o.headless);
        run.recorder = tap.get();
        backend = std::move(tap);
    }
    const bool headless = o.headless;
    auto engine = makeGameEngine(o, std::move(backend));
    engineOpened(*engine, dataDir, opening);
    // Headless and recorded runs read the run's clock; a window otherwise the time of day.
    if (headless || run.recorder) run.clock.install(*engine, RunClock::wallNow());
    if (run.recorder) {
        header.scene = o.scene;
        header.mode = o.mode;
        header.level = o.level;
        header.ads = o.ads;
        header.seed = o.seed;
        header.fixedDt = engine->config().fixedDt;
        header.autoplay = o.autoplay;
        header.chaos = o.chaos;
        header.width = engine->backend().screenWidth();
        header.height = engine->backend().screenHeight();
        header.clockStart = run.clock.start();
        std::string why;
        if (!run.writer.open(recordTo, header, &why)) {
            std::fprintf(stderr, "fieldday: --record: %s\n", why.c_str());
            return 1;
        }
    }
    std::string why;
    if (!startGame(*engine, o, &why)) {
        std::fprintf(stderr, "fieldday: %s\n", why.c_str());
        return 1;
    }
    int status = finishGame(*engine, playUntilDone(engine.get(), o, run));
    if (run.writer.isOpen()) {
        run.writer.end(run.frames, status);
        if (o.record.empty() && status == 0) {
            std::error_code ec;
            std::filesystem::remove(recordTo, ec);
        } else if (o.record.empty()) {
            std::fprintf(stderr, "fieldday: the run's recording is %s\n", recordTo.c_str());
        }
    }
    return status;
}

namespace {
int playUntilDone(eng::Engine* engine, const Options& o, Run& run) {
    std::unique_ptr<Autoplay> bot;
    if (o.autoplay) bot = std::make_unique<Autoplay>(*engine, o.chaos);
    std::optional<InvariantCheck> check;
    if (o.autoplay) check.emplace(*engine);
    // Headless runs may script a trip to the background.
    eng::NullBackend* headless = nullptr;
    if (auto* tap = dynamic_cast<ForwardingBackend*>(&engine->backend()))
        headless = dynamic_cast<eng::NullBackend*>(&tap->inner());
    else
        headless = dynamic_cast<eng::NullBackend*>(&engine->backend());
    if (bot && headless) bot->allowBackgroundTrips(headless, &run.clock);
    BackgroundTrip trip(o.backgroundAt, o.away, run.clock);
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
        if (bot) {
            if (engine->inBackground())
                bot->whileAway();
            else
                bot->beforeFrame();
        }
        FrameRecord botPart;
        if (run.recorder) {
            botPart.botPointers = engine->queuedPointers();
            botPart.bot = botAxes(*engine);
        }
        engine->runFrame(real);
        if (run.recorder) {
            FrameRecord f = run.recorder->frame;
            f.frame = run.frames;
            f.dt = real;
            f.botPointers = std::move(botPart.botPointers);
            f.bot = botPart.bot;
            run.writer.frame(f);
        }
        ++run.frames;
        const double workMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - workStart)
                .count();
        if (o.frameStats) stats.add(workMs);
        if (stepDown && !engine->inBackground()) stepDown->afterFrame(workMs, real);
        if (check) {
            const auto headway = bot->headway();
            check->afterFrame(&headway, bot->status());
            if (check->broken()) {
                std::fprintf(stderr, "fieldday: %s\n", check->line().c_str());
                return kExitInvariant;
            }
        }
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

// Plays a recording again: the same start, the same inputs at the same frames.
int replay(const Options& given) {
    std::string why;
    auto rec = readRecording(given.replay, &why);
    if (!rec) {
        std::fprintf(stderr, "fieldday: --replay: %s\n", why.c_str());
        return 1;
    }
    const RecordingHeader& h = rec->header;
    const std::filesystem::path dataDir(given.dataDir);
    // A replay writes its own saves: it never plays into a folder that holds a game.
    for (const char* name : {"GameData", "preferences.json"})
        if (std::error_code ec; std::filesystem::exists(dataDir / name, ec)) {
            std::fprintf(stderr, "fieldday: --replay: %s already holds %s; give an empty folder\n",
                         dataDir.c_str(), name);
            return 2;
        }
    Opening opening;
    if (!openRun(dataDir, opening)) return 1;
    for (const auto& [name, bytes] : h.files) {
        std::ofstream out(dataDir / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "fieldday: --replay: cannot write %s\n", (dataDir / name).c_str());
            return 1;
        }
    }
    Options o = given;
    o.scene = h.scene;
    o.mode = h.mode;
    o.level = h.level;
    o.ads = h.ads;
    o.seed = h.seed;
    o.fixedDt = h.fixedDt;
    o.frameTimesFromRecording = h.fixedDt <= 0;
    auto inner = openBackend(o, h.width, h.height);
    if (!inner) return 1;
    Run run;
    auto tap = std::make_unique<ReplayBackend>(std::move(inner), run.clock);
    tap->setScreen(h.width, h.height);
    ReplayBackend* player = tap.get();
    auto engine = makeGameEngine(o, std::move(tap));
    engineOpened(*engine, dataDir, opening);
    run.clock.install(*engine, h.clockStart);
    if (!startGame(*engine, o, &why)) {
        std::fprintf(stderr, "fieldday: %s\n", why.c_str());
        return 1;
    }
    InvariantCheck check(*engine);
    auto* kit = engine->system<eng::VehicleSystem>();
    int status = 0;
    long long played = 0;
    for (const FrameRecord& f : rec->frames) {
        if (!o.headless) engine->backend().waitFrame(engine->platform().targetFrameRate());
        for (const auto& p : f.botPointers) engine->queuePointer(p);
        if (kit) {
            kit->bot.active = f.bot.active;
            kit->bot.throttle = f.bot.throttle;
            kit->bot.brake = f.bot.brake;
            kit->bot.steer = f.bot.steer;
        }
        player->next(&f);
        engine->runFrame(f.dt);
        ++played;
        check.afterFrame();
        if (check.broken()) {
            std::fprintf(stderr, "fieldday: %s\n", check.line().c_str());
            status = kExitInvariant;
            break;
        }
        if (player->quitAsked()) break;
    }
    status = finishGame(*engine, status);
    std::fprintf(stderr, "fieldday: replayed %lld of %lld frames (the recorded run ended %d)\n",
                 played, rec->endFrame, rec->status);
    return status;
}
}  // namespace

}  // namespace fd
