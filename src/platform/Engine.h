#pragma once
// The engine: owns the scenes and the services, and runs frames in a fixed order:
//  1. platform events and widget pointer events with their bindings; 2. a finished scene
//  load takes over; 3. first frames; 4. physics fixed steps, each followed by its trigger
//  events; 5. onFrame; 6. timed sequences and delayed calls; 7. tweens; 8. cameras follow;
//  9. deferred destroys; 10. render.
#include <filesystem>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/AppLifecycle.h"
#include "platform/Backend.h"
#include "platform/ComponentIndex.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/PlatformServices.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/System.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/sdk/Analytics.h"

namespace eng {

class UiSystem;
class SceneLoader;
class Lifecycle;

struct EngineConfig {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;  // created when missing
    bool consoleLog = true;
    std::vector<BuildEntry> buildList;
    float fixedDt = 0;  // > 0: every frame lasts exactly this long
    // Background scene loads and the analytics check finish on a fixed frame, as with a fixed
    // frame time: for runs that are recorded or replayed.
    bool repeatable = false;
};

class Engine {
  public:
    Engine(EngineConfig config, std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    const std::filesystem::path& dataDir() const { return config_.dataDir; }
    const std::filesystem::path& assetsDir() const { return config_.assetsDir; }

    Log& log() { return log_; }
    TypeRegistry& types() { return types_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    PlatformServices& platform() { return *platform_; }
    // Background and foreground; while in the background runFrame steps and draws nothing.
    AppLifecycle& appLifecycle() { return appLifecycle_; }
    bool inBackground() const { return appLifecycle_.inBackground(); }
    Preferences& prefs() { return *prefs_; }
    AnalyticsSdk& analytics() { return *analytics_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    SceneManager& scenes() { return *scenes_; }
    SceneLoader& loader() { return *loader_; }
    UiSystem& ui() { return *ui_; }
    Backend& backend() { return *backend_; }
    AudioOutput& audio() { return backend_->audio(); }
    const InputFrame& input() const { return input_; }
    // Pointer events that join the next frame's platform events, through the same widget
    // path as the mouse (the autoplay bot's touches).
    void queuePointer(const PointerEvent& e) { queuedPointers_.push_back(e); }
    const std::vector<PointerEvent>& queuedPointers() const { return queuedPointers_; }

    // Pauses or resumes all audio; separate from time.
    void setAudioPaused(bool paused);
    bool audioPaused() const { return audioPaused_; }
    // Holds what only moves for show (particles, tween animations marked `forShow`, and the
    // game's own such parts, which read it) while game time runs on: the game's pause.
    void setEffectsPaused(bool paused) { effectsPaused_ = paused; }
    bool effectsPaused() const { return effectsPaused_; }

    Scene& persistentScene() { return *persistent_; }
    Scene* activeScene() { return active_.get(); }

    // Adds a subsystem that takes part in the frame order; the engine owns it.
    template <class T, class... A>
    T& addSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Adds a service that the application builds over the engine (the game's ads SDK); the
    // engine owns it and lets it go after the scenes, so components may use it to the end.
    template <class T, class... A>
    T& addService(A&&... args) {
        auto s = std::make_shared<T>(std::forward<A>(args)...);
        T& ref = *s;
        services_.emplace_back(std::type_index(typeid(T)), std::move(s));
        return ref;
    }
    // Null when nobody added one.
    template <class T>
    T* service() const {
        for (auto& [type, s] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
        return nullptr;
    }

    // One frame. `realSeconds` is ignored when the config has a fixed frame time. In the
    // background it only reads the platform's events, and game time stays where it was.
    void runFrame(double realSeconds = 0);
    bool quitRequested() const { return platform_->quitRequested() || input_.quit; }

    // Visits the components of every running scene (persistent first) in hierarchy order,
    // those there when the visit began and still there when their turn comes.
    template <class F>
    void forEachComponent(F&& f) {
        ComponentIndex::Snapshot all = index_.all();
        for (const Ref<Component>& r : *all)
            if (Component* c = r.get()) f(*c);
    }
    // The components of the running scenes that are a T, in the same order (see
    // ComponentIndex for how long the range stays valid).
    template <class T>
    ComponentRange<T> componentsOf() {
        return index_.of<T>();
    }
    ComponentIndex& componentIndex() { return index_; }
    // Objects or components came or went, or moved in the hierarchy.
    void structureChanged() { index_.structureChanged(); }

    // A scene built in code (the scene manager, tests, benchmarks) and its taking over: the
    // old scene is disabled, then destroyed, before the new one starts.
    std::unique_ptr<Scene> newScene(const std::string& name, int buildIndex);
    void replaceActiveScene(std::unique_ptr<Scene> next);

    // Calls a hook, logging what it throws.
    template <class F>
    void guarded(Component& c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            reportHookError(c, hook, e.what());
        }
    }

  private:
    friend Lifecycle& lifecycleOf(Engine& engine);
    friend class ComponentIndex;
    void reportHookError(Component& c, const char* hook, const char* what);
    void unloadScene(Scene& s);
    void render();
    bool followAppState();

    EngineConfig config_;
    std::unique_ptr<Backend> backend_;
    Log log_;
    TypeRegistry types_;
    Time time_;
    ComponentIndex index_{*this};
    MainThreadQueue mainThread_;
    std::unique_ptr<PlatformServices> platform_;
    AppLifecycle appLifecycle_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<AnalyticsSdk> analytics_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<UiSystem> ui_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Lifecycle> lifecycle_;
    InputFrame input_;
    std::vector<PointerEvent> queuedPointers_;
    bool audioPaused_ = false;
    bool effectsPaused_ = false;
    float physicsAccumulator_ = 0;
};

}  // namespace eng
