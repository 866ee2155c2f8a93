#pragma once
// The local, offline ads SDK: banner, interstitial, rewarded and app-open ads filled by
// house ads. A request is answered after a set latency; whether it fills is a draw against
// the fill rate from a seeded generator, or the next outcome of an AdsScript in tests.
// Time is the engine's unscaled time, so a fixed frame time gives the same answers on the
// same frames. Every callback and event is posted to the main-thread queue and runs at the
// start of a frame.
//
// Settings: preferences key "adsSdk" (a string such as "fill=0.9,latency=0.5" or "off"),
// then `--ads` on the command line; see AdsSettings.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/AdViews.h"
#include "platform/sdk/ads/AdsScript.h"
#include "platform/sdk/ads/AdsSettings.h"

namespace eng {

class Engine;
class SceneObject;

// Tells subscribers when the app goes to the background and comes back, on the main thread,
// at the start of the frame that notices it.
class AppStateNotifier {
  public:
    AdEvent<AppState> appStateChanged;
    AppState state() const { return state_; }

  private:
    friend struct adsdetail::Core;
    AppState state_ = AppState::Foreground;
};

struct AdRequestRecord {
    AdKind kind;
    std::string adUnitId;
    double time;  // unscaled seconds
};

class AdsSdk {
  public:
    // Reads the settings from the preferences store; a bad value is reported once and the
    // defaults stay. The game adds it to the engine as a service; it lives as long as the engine.
    explicit AdsSdk(Engine& engine);
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    // ---- start-up
    // Completes on the main thread with the state of the SDK's one adapter. Requests made
    // before it completes are served all the same.
    void initialize(std::function<void(const InitializationStatus&)> done);
    bool initialized() const;
    // Events always arrive on the main thread here; the flag is kept for the start-up step.
    void setRaiseAdEventsOnMainThread(bool on);
    bool raiseAdEventsOnMainThread() const;
    // Has no effect outside iOS; kept for the start-up step.
    void setIosAppPauseOnBackground(bool on);
    bool iosAppPauseOnBackground() const;
    void setRequestConfiguration(RequestConfiguration config);
    const RequestConfiguration& requestConfiguration() const;

    // ---- settings
    const AdsSettings& settings() const;
    void setSettings(const AdsSettings& s);
    // Parses `text` over the current settings. False with one line in *why; nothing changes.
    bool applySettings(std::string_view text, std::string* why);
    // Restarts the fill draws from this seed; every bit of it counts.
    void setSeed(uint64_t seed);
    // From now on requests are answered by the script instead of the draws.
    void useScript(AdsScript script);
    AdsScript* script();  // null when none
    void clearScript();

    AppStateNotifier& appStateNotifier();

    // ---- the local clock
    // The time of day the SDK reads, which goes on while the app is away (unlike game
    // time). Tests and scripted runs put their own clock in; empty restores the system's.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    void setClock(Clock clock);
    std::chrono::system_clock::time_point localTime() const;

    // ---- what is on screen (tests and the bot)
    bool fullScreenAdShowing() const;
    SceneObject* fullScreenCard() const;  // the card root, or null
    SceneObject* closeButton() const;     // the card's close button, or null
    // Every request in order.
    const std::vector<AdRequestRecord>& requestLog() const;

    adsdetail::Core& core() { return *core_; }

  private:
    std::shared_ptr<adsdetail::Core> core_;
};

}  // namespace eng
