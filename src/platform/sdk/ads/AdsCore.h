#pragma once
// Inside the local ads SDK: timers on unscaled time, the fill decision and the card on
// screen. The ad objects hold a weak reference, so they outlive the engine harmlessly.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/AppLifecycle.h"
#include "platform/Ref.h"
#include "platform/sdk/Ads.h"

namespace eng {

class Engine;
class SceneObject;

namespace adsdetail {

struct Core : std::enable_shared_from_this<Core> {
    explicit Core(Engine& e) : engine(e) {}

    Engine& engine;
    AdsSettings settings;
    std::mt19937 rng{1};
    std::optional<AdsScript> script;
    AppStateNotifier notifier;
    AppLifecycle::Subscription appState;
    AdsSdk::Clock clock;  // empty: the system clock
    RequestConfiguration requestConfig;
    bool eventsOnMainThread = false, iosPauseOnBackground = false, initialized = false;
    std::vector<AdRequestRecord> requests;
    uint64_t responses = 0;

    // The full-screen ad on screen and its card.
    std::shared_ptr<FullScreenAd> onScreen;
    Ref<SceneObject> card;
    Ref<SceneObject> cardClose;

    struct Timer {
        double due;
        uint64_t seq;
        std::function<void()> run;
    };
    std::vector<Timer> timers;
    uint64_t nextSeq = 0;

    double now() const;
    // Widgets can be changed: false while the engine tears its scenes down.
    bool screenAlive() const;
    void after(double seconds, std::function<void()> run);
    // Posts to the main-thread queue; a handler that throws is logged, not fatal.
    void deliver(std::function<void()> fn);
    // Frame step: runs due timers.
    void tick();
    // Tells the notifier's subscribers at once: the engine stops right after a trip to the
    // background, so nothing posted would reach them before the app is back.
    void reportAppState(AppState s);

    AdOutcome decide(AdKind kind, const std::string& adUnitId);
    ResponseInfo respond(const std::string& adUnitId);
    double draw();

    void loadBanner(BannerView& view);
    void refreshBanner(BannerView& view);
    void releaseBanner(BannerView& view);
    using FullScreenDone =
        std::function<void(std::shared_ptr<FullScreenAd>, std::optional<LoadAdError>)>;
    void loadFullScreen(AdKind kind, const std::string& adUnitId, FullScreenDone done);
    void show(FullScreenAd& ad, std::function<void(const Reward&)> onReward);
    void failShow(FullScreenAd& ad, int code, std::string message);
    void closeCard(const std::function<void(const Reward&)>& onReward);
    void clickCard();

    std::shared_ptr<BannerView> makeBanner(std::string adUnitId, AdSize size, AdPosition position);
    std::shared_ptr<FullScreenAd> makeAd(AdKind kind, const std::string& adUnitId,
                                         const AdOutcome& outcome);
};

}  // namespace adsdetail
}  // namespace eng
