/*
 * Builds the engine's parts, swaps scenes and runs each frame in a fixed order, from input through
 * scene takeover, physics, hooks and timers to destroys and drawing. Systems are called in the
 * order the constructor adds them. While the app is in the background a frame ends right after
 * input is polled, with no time advanced and nothing drawn. Scenes are torn down through
 * unloadScene while their objects still exist, and the persistent scene outlives the active one.
 */
#include "platform/Engine.h"

#include <algorithm>

#include "platform/Lifecycle.h"
#include "platform/SceneLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataFolder.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleSystem.h"

namespace eng {

namespace {
constexpr float kPhysicsStep = 1.0f / 60.0f;
constexpr int kMaxPhysicsSteps = 8;  // a long stall does not spiral

// Takes an error code so that a folder that cannot be made does not throw; the log is not built
// yet when this runs. An empty path makes nothing and comes back empty.
std::filesystem::path ensureFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    return dir;
}
}  // namespace

void registerEngineTypes(TypeRegistry& types);

// The initialisers read config_, as config has been moved from, so config_ must be declared before
// log_. The folder is made within log_'s initialiser because the log's file lies in it.
Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend)
    : config_(std::move(config)),
      backend_(std::move(backend)),
      log_(config_.consoleLog, ensureFolder(config_.dataDir).empty()
                                   ? std::filesystem::path{}
                                   : config_.dataDir / "log.txt") {
    if (std::string problem = prepareDataFolder(config_.dataDir); !problem.empty())
        log_.errorLine(problem);
    lifecycle_ = std::make_unique<Lifecycle>(*this);
    platform_ = std::make_unique<PlatformServices>(*backend_);
    prefs_ = std::make_unique<Preferences>(
        config_.dataDir.empty() ? std::filesystem::path{} : config_.dataDir / "preferences.json",
        log_);
    // A fixed time step counts as a repeatable run by itself, even with the repeatable setting
    // off.
    const bool repeatable = config_.fixedDt > 0 || config_.repeatable;
    analytics_ = std::make_unique<AnalyticsSdk>(config_.dataDir, mainThread_, &log_);
    analytics_->setDeterministic(repeatable);
    scenes_ = std::make_unique<SceneManager>(*this, config_.buildList);
    scenes_->setDeterministic(repeatable);
    loader_ = std::make_unique<SceneLoader>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    // Set by hand, because this scene never passes through replaceActiveScene, which does it for
    // the others.
    persistent_->running_ = true;
    registerEngineTypes(types_);
    addSystem<VehicleSystem>(*this);  // first, so its forces apply in the same step
    addSystem<PhysicsSystem>(*this);
    addSystem<TweenSystem>(*this);
    addSystem<RenderSystem>(*this);
}

Engine::~Engine() {
    // Systems go after both scenes, since unloadScene still calls each of them; the log is flushed
    // last to catch what the tear-down wrote.
    if (active_) unloadScene(*active_);
    active_.reset();
    structureChanged();
    unloadScene(*persistent_);
    persistent_.reset();
    structureChanged();
    systems_.clear();
    log_.flush();
}

void Engine::setAudioPaused(bool paused) {
    // The game's wish is stored even while the app is away, so that followAppState can apply it on
    // return.
    audioPaused_ = paused;
    // Nothing sounds while the app is away, whatever the game asks.
    backend_->audio().pauseAll(paused || appLifecycle_.inBackground());
}

Lifecycle& lifecycleOf(Engine& engine) {
    return *engine.lifecycle_;
}

void Engine::reportHookError(Component& c, const char* hook, const char* what) {
    log_.error("{}.{} on {}: {}", c.type().name, hook, c.object().path(), what);
}

// ---- scenes -------------------------------------------------------------------------------

std::unique_ptr<Scene> Engine::newScene(const std::string& name, int buildIndex) {
    return std::make_unique<Scene>(*this, name, buildIndex);
}

void Engine::unloadScene(Scene& s) {
    // Systems hear of it first, while the scene still counts as running. The objects are then
    // gathered into a list of references, so the tear-down does not depend on walking a tree that
    // is coming apart.
    for (auto& sys : systems_) sys->sceneUnloading(s);
    std::vector<Ref<SceneObject>> all;
    s.forEach([&](SceneObject& o) { all.emplace_back(&o); });
    s.running_ = false;
    lifecycle_->tearDown(all);
}

void Engine::replaceActiveScene(std::unique_ptr<Scene> next) {
    if (active_) {
        unloadScene(*active_);
        // Pending destroys run now, while the old scene still exists.
        lifecycle_->runDestroys();
        active_.reset();
        structureChanged();
    }
    active_ = std::move(next);
    structureChanged();
    if (!active_) return;
    active_->running_ = true;
    // Walks a copy of the roots, because activation can run game hooks that add or remove some.
    for (Transform* root : std::vector<Transform*>(active_->roots())) {
        Ref<SceneObject> r(&root->object());
        if (r) lifecycle_->refreshActivation(*r);
    }
}

// ---- frame --------------------------------------------------------------------------------

bool Engine::followAppState() {
    // Both halves must hold, so a repeated report neither pauses nor flushes again. When both
    // reports arrive in one frame, the app goes away and comes back here, and the frame carries
    // on.
    if (input_.toBackground && appLifecycle_.toBackground()) {
        backend_->audio().pauseAll(true);
        // A phone may end an app in the background without further notice, so the log is written
        // out now.
        log_.flush();
    }
    // Goes back to the game's own setting: audio it had paused before the trip stays paused.
    if (input_.toForeground && appLifecycle_.toForeground())
        backend_->audio().pauseAll(audioPaused_);
    if (!appLifecycle_.inBackground()) return true;
    // Touches made while away, and the bot's, are dropped with the frame.
    queuedPointers_.clear();
    input_.pointers.clear();
    return false;
}

void Engine::runFrame(double realSeconds) {
    // 1. platform events (the app's trips to the background first), SDK callbacks, widget
    // pointer events.
    backend_->pollInput(input_);
    if (!followAppState()) return;
    // With a fixed step the measured time is ignored, so a slow frame advances the game no further
    // than a quick one.
    double dt = config_.fixedDt > 0 ? config_.fixedDt : realSeconds;
    time_.advance(dt);
    if (!audioPaused_) backend_->audio().advance(static_cast<float>(dt));
    if (!queuedPointers_.empty()) {
        input_.pointers.insert(input_.pointers.end(), queuedPointers_.begin(),
                               queuedPointers_.end());
        queuedPointers_.clear();
    }
    mainThread_.drain();
    ui_->handlePointers(input_.pointers);
    // A key that pressed a button is spent, and under a full-screen card the game gets no
    // keys at all: Esc that closed an ad must not pause the yard behind it.
    // Enter presses the button in focus on a panel; elsewhere (the HUD) its shortcut.
    if (ui_->handleKeys(input_)) input_.confirm = false;
    if (input_.back && ui_->pressShortcut(static_cast<int>(KeyShortcut::Key::Back)))
        input_.back = false;
    if (input_.confirm && ui_->pressShortcut(static_cast<int>(KeyShortcut::Key::Confirm)))
        input_.confirm = false;
    ui_->updateModal();
    if (ui_->modalShown()) {
        // The card has had its keys above; this clears what game hooks would read later in the
        // frame.
        input_.throttle = input_.brake = input_.steer = 0;
        input_.back = input_.action = input_.confirm = false;
    }
    // 2. scene load
    scenes_->takeOverIfReady();
    // 3. first frames
    lifecycle_->runFirstFrames();
    // 4. physics
    float sdt = time_.deltaTime();
    // At a delta time of 0 no physics step runs and the accumulated remainder is kept, while hooks
    // and timers below still run.
    if (sdt > 0) {
        physicsAccumulator_ += sdt;
        int steps = 0;
        // A frame of 1/30 s takes two steps; at 1/120 s every second frame takes one. The margin
        // keeps rounding in the sum from putting a due step off to the next frame.
        while (physicsAccumulator_ >= kPhysicsStep - 1e-6f && steps < kMaxPhysicsSteps) {
            physicsAccumulator_ -= kPhysicsStep;
            ++steps;
            for (auto& s : systems_) s->fixedStep(kPhysicsStep);
        }
        // A frame of 0.5 s would need 30 steps; after 8 of them the remaining 0.367 s or so is
        // dropped, so the game slows down instead of carrying the debt into the next frame.
        if (steps == kMaxPhysicsSteps) physicsAccumulator_ = 0;
    }
    // 5. onFrame
    lifecycle_->runFrameHooks();
    // 6. sequences and delayed calls
    lifecycle_->runTimers();
    // 7. tweens, 8. cameras
    for (auto& s : systems_) s->afterTimers(sdt);
    // A loop of its own, so that all systems have finished afterTimers before the first
    // beforeDestroys, whatever order they were added in.
    for (auto& s : systems_) s->beforeDestroys(sdt);
    // 9. destroys
    lifecycle_->runDestroys();
    // 10. render
    render();
}

void Engine::render() {
    // Made anew each frame, because takeRender lets the backend keep or empty it.
    RenderList list;
    for (auto& s : systems_) s->collectRender(list);
    ui_->collectRender(list);
    backend_->takeRender(list);
}

}  // namespace eng
