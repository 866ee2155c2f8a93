/*
 * Parses the ad settings text and puts a thin public face over a shared core that holds the state,
 * such as the settings, generator, script, clock, request log and card on screen. Construction
 * registers the card and start-up components, adds a frame step that ticks the core and follows
 * the app's foreground state, then lays any stored preference over the default settings.
 * Initialization passes through the core's timers and then its delivery step. Settings text is all
 * or nothing: a parse works on a copy, and a failure leaves the current values in force.
 */
#include "platform/sdk/Ads.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/sdk/ads/AdsCard.h"
#include "platform/sdk/ads/AdsCore.h"
#include "platform/sdk/ads/AdsStartup.h"

namespace eng {

const char* adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::AppOpen:
            return "app open";
    }
    return "unknown";
}

const char* appStateName(AppState state) {
    return state == AppState::Background ? "Background" : "Foreground";
}

std::string AdError::toString() const {
    return nlohmann::json{{"Code", code}, {"Domain", domain}, {"Message", message}}.dump();
}

std::string ResponseInfo::toString() const {
    // nlohmann::json keeps object keys sorted, so the text starts with AdUnitId whatever the order
    // here.
    return nlohmann::json{{"ResponseId", responseId},
                          {"MediationAdapterClassName", adapterClassName},
                          {"AdUnitId", adUnitId}}
        .dump();
}

// ---- settings -----------------------------------------------------------------------------

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool number(std::string_view s, double& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be the number: "0.5s" stops at the s and fails. from_chars also reads
    // "inf" and "nan", and NaN would slip past the caller's range test because both comparisons
    // are false.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

std::optional<AdsSettings> AdsSettings::parse(std::string_view text, const AdsSettings& base,
                                              std::string* why) {
    auto fail = [why](std::string msg) -> std::optional<AdsSettings> {
        if (why) *why = std::move(msg);
        return std::nullopt;
    };
    // Keys the text does not name keep their base value: "latency=2" over a fill of 0.9 leaves the
    // fill at 0.9.
    AdsSettings s = base;
    text = trim(text);
    if (text.empty())
        return fail("no settings given; use e.g. \"fill=0.9,latency=0.5\" or \"off\"");
    bool valueGiven = false, offGiven = false;
    // Takes one item per pass. "off," yields "off" and then an empty item, so a trailing comma is
    // refused; with no comma left, substr(0, npos) takes the rest and the loop ends.
    for (bool more = true; more;) {
        size_t comma = text.find(',');
        std::string_view item = trim(text.substr(0, comma));
        more = comma != std::string_view::npos;
        if (more) text = text.substr(comma + 1);
        if (item.empty()) return fail("an empty setting between commas");
        if (item == "off" || item == "on") {
            s.enabled = item == "on";
            // The last switch wins: "off,on,fill=0.5" passes because "on" clears the flag, while
            // "on,off,fill=0.5" is refused after the loop.
            offGiven = !s.enabled;
            continue;
        }
        size_t eq = item.find('=');
        // Without an '=' the key is the whole item, and the npos test below returns before eq + 1
        // can wrap round to 0.
        std::string_view key = trim(item.substr(0, eq));
        if (eq == std::string_view::npos ||
            (key != "fill" && key != "latency" && key != "countdown"))
            return fail(
                fmt::format("unknown setting \"{}\" (use fill=F, latency=S, countdown=S, "
                            "on or off)",
                            item));
        std::string_view value = trim(item.substr(eq + 1));
        double v = 0;
        double top = key == "fill" ? 1.0 : 60.0;
        if (!number(value, v) || v < 0 || v > top)
            return fail(
                fmt::format("\"{}\" needs a number from 0 to {}, not \"{}\"", key, top, value));
        if (key == "fill") s.fill = v;
        if (key == "latency") s.latency = v;
        if (key == "countdown") s.countdown = v;
        valueGiven = true;
    }
    // A fill or a latency for ads that are off says two things at once: which one was meant?
    if (offGiven && valueGiven)
        return fail("\"off\" takes no fill, latency or countdown; give \"off\" alone");
    // A fill, latency or countdown is for ads that serve: given over a base that was off (the
    // command line over the preferences), it turns them on.
    if (valueGiven) s.enabled = true;
    return s;
}

std::string AdsSettings::toString() const {
    return fmt::format("{}fill={},latency={},countdown={}", enabled ? "" : "off,", fill, latency,
                       countdown);
}

// ---- the SDK ------------------------------------------------------------------------------

namespace {

// Runs the SDK's timers once per frame, after the game's own timers.
class AdsFrameStep : public System {
  public:
    explicit AdsFrameStep(std::weak_ptr<adsdetail::Core> core) : core_(std::move(core)) {}
    void afterTimers(float) override {
        // The locked pointer keeps the core alive through the tick; once the core has been
        // released, the step does nothing.
        if (auto c = core_.lock()) c->tick();
    }

  private:
    std::weak_ptr<adsdetail::Core> core_;
};

}  // namespace

AdsSdk::AdsSdk(Engine& engine) : core_(std::make_shared<adsdetail::Core>(engine)) {
    engine.types().add<AdsCard>("AdsCard");
    // AdsStartup is built with a reference to this SDK, hence the factory. It captures this, so no
    // AdsStartup may be created after the SDK is gone.
    engine.types().add<AdsStartup>("AdsStartup",
                                   [this] { return std::make_unique<AdsStartup>(*this); });
    engine.addSystem<AdsFrameStep>(core_);
    adsdetail::Core* c = core_.get();
    // The handler holds a plain pointer, so it does not itself keep the core alive.
    core_->appState = engine.appLifecycle().subscribe([c](bool background) {
        c->reportAppState(background ? AppState::Background : AppState::Foreground);
    });

    Preferences& prefs = engine.prefs();
    const std::string key = AdsSettings::kPrefsKey;
    if (!prefs.hasKey(key)) return;
    // The fallback tells a value of another type from a string.
    const std::string notText = std::string(1, '\0');
    std::string text = prefs.getString(key, notText);
    std::string why = "expected a string such as \"fill=0.9,latency=0.5\" or \"off\"";
    // A value of another type skips the parse and leaves the preset message in why; a failed parse
    // overwrites it with its own reason.
    auto parsed = text == notText ? std::nullopt : AdsSettings::parse(text, core_->settings, &why);
    if (parsed)
        core_->settings = *parsed;
    else
        engine.log().error("preferences key \"{}\": {}; the ads SDK keeps {}", key, why,
                           core_->settings.toString());
}

AdsSdk::~AdsSdk() = default;

void AdsSdk::initialize(std::function<void(const InitializationStatus&)> done) {
    adsdetail::Core* c = core_.get();
    // The settings are read when the timer fires, so a change made before then shows in the
    // status. The initialized flag turns true before the status is delivered, and done may be
    // empty.
    c->after(0, [c, done = std::move(done)] {
        c->initialized = true;
        InitializationStatus status;
        AdapterStatus& a = status.adapters["eng.LocalHouseAdapter"];
        a.state =
            c->settings.enabled ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady;
        a.description = c->settings.enabled ? "House ads are ready." : "Ads are turned off.";
        c->deliver([done, status] {
            if (done) done(status);
        });
    });
}

bool AdsSdk::initialized() const {
    return core_->initialized;
}
void AdsSdk::setRaiseAdEventsOnMainThread(bool on) {
    core_->eventsOnMainThread = on;
}
bool AdsSdk::raiseAdEventsOnMainThread() const {
    return core_->eventsOnMainThread;
}
void AdsSdk::setIosAppPauseOnBackground(bool on) {
    core_->iosPauseOnBackground = on;
}
bool AdsSdk::iosAppPauseOnBackground() const {
    return core_->iosPauseOnBackground;
}
void AdsSdk::setRequestConfiguration(RequestConfiguration config) {
    core_->requestConfig = std::move(config);
}
const RequestConfiguration& AdsSdk::requestConfiguration() const {
    return core_->requestConfig;
}

const AdsSettings& AdsSdk::settings() const {
    return core_->settings;
}
void AdsSdk::setSettings(const AdsSettings& s) {
    core_->settings = s;
}

bool AdsSdk::applySettings(std::string_view text, std::string* why) {
    auto s = AdsSettings::parse(text, core_->settings, why);
    if (!s) return false;
    core_->settings = *s;
    return true;
}

void AdsSdk::setSeed(uint64_t seed) {
    // Seeds that fit 32 bits give the draws they always gave.
    if (seed <= UINT32_MAX) {
        core_->rng.seed(static_cast<uint32_t>(seed));
        return;
    }
    // A cast alone would drop the high half, and 2^32 + 7 would draw like 7. Feeding both halves
    // seeds from {7, 1} instead.
    std::seed_seq mixed{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
    core_->rng.seed(mixed);
}
void AdsSdk::useScript(AdsScript script) {
    core_->script = std::move(script);
}
AdsScript* AdsSdk::script() {
    // Points into the stored optional, so it must not be used after clearScript().
    return core_->script ? &*core_->script : nullptr;
}
void AdsSdk::clearScript() {
    core_->script.reset();
}

AppStateNotifier& AdsSdk::appStateNotifier() {
    return core_->notifier;
}

void AdsSdk::setClock(Clock clock) {
    core_->clock = std::move(clock);
}
std::chrono::system_clock::time_point AdsSdk::localTime() const {
    return core_->clock ? core_->clock() : std::chrono::system_clock::now();
}

bool AdsSdk::fullScreenAdShowing() const {
    return core_->onScreen != nullptr;
}
SceneObject* AdsSdk::fullScreenCard() const {
    return core_->card.get();
}
SceneObject* AdsSdk::closeButton() const {
    return core_->cardClose.get();
}
const std::vector<AdRequestRecord>& AdsSdk::requestLog() const {
    return core_->requests;
}

}  // namespace eng
