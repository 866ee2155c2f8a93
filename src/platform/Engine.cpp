#include "platform/Engine.h"

#include <algorithm>

#include "platform/SceneLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleSystem.h"

namespace eng {

namespace {
constexpr float kPhysicsStep = 1.0f / 60.0f;
constexpr int kMaxPhysicsSteps = 8;  // a long hitch does not spiral

std::filesystem::path ensureFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    return dir;
}
}  // namespace

void registerEngineTypes(TypeRegistry& types);

Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend)
    : config_(std::move(config)),
      backend_(std::move(backend)),
      log_(config_.consoleLog, ensureFolder(config_.dataDir).empty()
                                   ? std::filesystem::path{}
                                   : config_.dataDir / "log.txt") {
    platform_ = std::make_unique<PlatformServices>(*backend_);
    prefs_ = std::make_unique<Preferences>(
        config_.dataDir.empty() ? std::filesystem::path{} : config_.dataDir / "preferences.json",
        log_);
    analytics_ = std::make_unique<AnalyticsSdk>(config_.dataDir, mainThread_);
    scenes_ = std::make_unique<SceneManager>(*this, config_.buildList);
    scenes_->setDeterministic(config_.fixedDt > 0);
    loader_ = std::make_unique<SceneLoader>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    persistent_->running_ = true;
    registerEngineTypes(types_);
    addSystem<VehicleSystem>(*this);  // first, so its forces apply in the same step
    addSystem<PhysicsSystem>(*this);
    addSystem<TweenSystem>(*this);
    addSystem<RenderSystem>(*this);
    ads_ = std::make_unique<AdsSdk>(*this);
}

Engine::~Engine() {
    if (active_) unloadScene(*active_);
    active_.reset();
    unloadScene(*persistent_);
    persistent_.reset();
    systems_.clear();
    log_.flush();
}

void Engine::setAudioPaused(bool paused) {
    audioPaused_ = paused;
    backend_->audio().pauseAll(paused);
}

void Engine::reportHookError(Component& c, const char* hook, const char* what) {
    log_.error("{}.{} on {}: {}", c.type().name, hook, c.object().path(), what);
}

// ---- activation ---------------------------------------------------------------------------

void Engine::refreshActivation(SceneObject& o) {
    Transform* parent = o.transform_.parent();
    bool desired = o.activeSelf_ && !o.destroyRequested_ &&
                   (parent ? parent->object().activeInHierarchy_ : o.scene_->running_);
    if (desired == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = desired;
    Ref<SceneObject> self(&o);
    size_t n = o.components_.size();
    for (size_t i = 0; i < n && i < o.components_.size() && self; ++i) {
        Component& c = *o.components_[i];
        if (desired != o.activeInHierarchy_) break;  // a hook changed it back
        if (desired)
            activateComponent(c);
        else
            deactivateComponent(c, true);
    }
    if (!self) return;
    for (Transform* child : std::vector<Transform*>(o.transform_.children())) {
        Ref<SceneObject> ch(&child->object());
        if (ch && &ch->transform_.parent()->object() == &o) refreshActivation(*ch);
    }
}

void Engine::activateComponent(Component& c) {
    if (c.destroyed_ || !c.object_->activeInHierarchy_) return;
    Ref<Component> self(&c);
    if (!c.created_) {
        c.created_ = true;
        guarded(c, "onCreate", [&] { c.onCreate(); });
        if (!self || !c.object_->activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        guarded(c, "onEnable", [&] { c.onEnable(); });
        if (self && !c.started_) firstFrames_.push_back(self);
    }
}

void Engine::deactivateComponent(Component& c, bool objectGoing) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
    if (objectGoing) c.stopAllSequences();
}

void Engine::refreshComponent(Component& c) {
    if (!c.object_->activeInHierarchy_ || c.destroyed_) return;
    if (c.enabled_)
        activateComponent(c);
    else
        deactivateComponent(c, false);
}

void Engine::deliverTrigger(SceneObject& to, Collider& other, bool enter) {
    if (!to.activeInHierarchy_) return;
    Ref<SceneObject> self(&to);
    size_t n = to.components_.size();
    for (size_t i = 0; i < n && self && i < to.components_.size(); ++i) {
        Component& c = *to.components_[i];
        if (c.destroyed_ || !c.enabled_) continue;
        if (enter)
            guarded(c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
        else
            guarded(c, "onTriggerExit", [&] { c.onTriggerExit(other); });
    }
}

// ---- destroying ---------------------------------------------------------------------------

void Engine::queueDestroy(SceneObject& o) {
    destroyObjects_.emplace_back(&o);
}
void Engine::queueDestroy(Component& c) {
    destroyComponents_.emplace_back(&c);
}

void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    deactivateComponent(c, true);
    c.destroyed_ = true;
    if (c.created_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
}

void Engine::runDestroys() {
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps) {
            if (!r) continue;
            Component& c = *r;
            destroyComponentNow(c);
            auto& list = c.object_->components_;
            auto it =
                std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
            if (it != list.end()) {
                (*it)->endLife();
                list.erase(it);
            }
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs) {
            if (!r) continue;
            SceneObject& o = *r;
            std::vector<Ref<SceneObject>> subtree;
            auto add = [&](SceneObject& x) { subtree.emplace_back(&x); };
            Scene::walk(o.transform_, add);
            for (auto& s : subtree) {
                if (!s) continue;
                s->activeInHierarchy_ = false;
                for (auto& c : s->components_) deactivateComponent(*c, true);
            }
            for (auto& s : subtree) {
                if (!s) continue;
                for (auto& c : s->components_) {
                    if (c->destroyed_) continue;
                    c->destroyed_ = true;
                    if (c->created_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
                }
            }
            if (r) r->scene().erase(*r);
        }
    }
}

// ---- scenes -------------------------------------------------------------------------------

std::unique_ptr<Scene> Engine::newScene(const std::string& name, int buildIndex) {
    return std::make_unique<Scene>(*this, name, buildIndex);
}

void Engine::unloadScene(Scene& s) {
    for (auto& sys : systems_) sys->sceneUnloading(s);
    std::vector<Ref<SceneObject>> all;
    s.forEach([&](SceneObject& o) { all.emplace_back(&o); });
    // Disable everything, then destroy everything.
    s.running_ = false;
    for (auto& o : all) {
        if (!o) continue;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) deactivateComponent(*c, true);
    }
    for (auto& o : all) {
        if (!o) continue;
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->created_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
        }
    }
}

void Engine::replaceActiveScene(std::unique_ptr<Scene> next) {
    if (active_) {
        unloadScene(*active_);
        runDestroys();
        active_.reset();
    }
    active_ = std::move(next);
    if (!active_) return;
    active_->running_ = true;
    for (Transform* root : std::vector<Transform*>(active_->roots())) {
        Ref<SceneObject> r(&root->object());
        if (r) refreshActivation(*r);
    }
}

void Engine::makePersistent(SceneObject& o) {
    Transform* root = &o.transform_;
    while (root->parent()) root = root->parent();
    Scene& from = root->object().scene();
    if (&from == persistent_.get()) return;
    from.detach(*root);
    from.moveSubtreeTo(*root, *persistent_);
    persistent_->roots_.push_back(root);
}

// ---- frame --------------------------------------------------------------------------------

void Engine::registerTimers(Component& c) {
    timed_.emplace_back(&c);
}

void Engine::runFirstFrames() {
    auto list = std::move(firstFrames_);
    firstFrames_.clear();
    for (auto& r : list) {
        if (!r || r->started_) continue;
        Component& c = *r;
        if (!c.isActiveAndEnabled()) {
            if (!c.destroyed_) firstFrames_.push_back(r);  // starts once it is enabled again
            continue;
        }
        c.started_ = true;
        guarded(c, "onFirstFrame", [&] { c.onFirstFrame(); });
    }
}

void Engine::runFrameHooks() {
    std::vector<Ref<Component>> list;
    forEachComponent([&](Component& c) {
        if (c.started_ && c.isActiveAndEnabled()) list.emplace_back(&c);
    });
    for (auto& r : list) {
        if (!r || !r->isActiveAndEnabled()) continue;
        guarded(*r, "onFrame", [&] { r->onFrame(); });
    }
}

void Engine::runTimers() {
    auto list = timed_;
    for (auto& r : list) {
        if (r) r->tickTimers();
    }
    std::erase_if(timed_, [](const Ref<Component>& r) {
        if (!r) return true;
        if (r->hasTimers()) return false;
        r.get()->timersRegistered_ = false;
        return true;
    });
}

void Engine::runFrame(double realSeconds) {
    double dt = config_.fixedDt > 0 ? config_.fixedDt : realSeconds;
    time_.advance(dt);
    if (!audioPaused_) backend_->audio().advance(static_cast<float>(dt));

    // 1. platform events, SDK callbacks, widget pointer events.
    backend_->pollInput(input_);
    if (!queuedPointers_.empty()) {
        input_.pointers.insert(input_.pointers.end(), queuedPointers_.begin(),
                               queuedPointers_.end());
        queuedPointers_.clear();
    }
    mainThread_.drain();
    ui_->handlePointers(input_.pointers);
    if (input_.back) ui_->pressBack();
    // 2. scene load
    scenes_->takeOverIfReady();
    // 3. first frames
    runFirstFrames();
    // 4. physics
    float sdt = time_.deltaTime();
    if (sdt > 0) {
        physicsAccumulator_ += sdt;
        int steps = 0;
        while (physicsAccumulator_ >= kPhysicsStep - 1e-6f && steps < kMaxPhysicsSteps) {
            physicsAccumulator_ -= kPhysicsStep;
            ++steps;
            for (auto& s : systems_) s->fixedStep(kPhysicsStep);
        }
        if (steps == kMaxPhysicsSteps) physicsAccumulator_ = 0;
    }
    // 5. onFrame
    runFrameHooks();
    // 6. sequences and delayed calls
    runTimers();
    // 7. tweens, 8. cameras
    for (auto& s : systems_) s->afterTimers(sdt);
    for (auto& s : systems_) s->beforeDestroys(sdt);
    // 9. destroys
    runDestroys();
    // 10. render
    render();
}

void Engine::render() {
    RenderList list;
    for (auto& s : systems_) s->collectRender(list);
    ui_->collectRender(list);
    backend_->render(list);
}

}  // namespace eng
