/*
 * Runs the ads from request to closing. A load asks decide() for its outcome at once and parks the
 * answer in a timer; tick() runs the timers that are due, and these fill the banner or make the ad
 * object and post the events through deliver(). Showing a full-screen ad builds a card whose
 * callbacks lead back to closeCard() and clickCard(), with onScreen as the shared record that one
 * ad at a time holds the screen. The ad objects at the end are thin handles that reach the Core
 * through a weak pointer, so they may outlive it.
 */
#include "platform/sdk/ads/AdsCore.h"

#include <fmt/format.h>
#include <algorithm>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/sdk/ads/AdsCard.h"

namespace eng::adsdetail {

namespace {
constexpr const char* kAdapter = "eng.LocalHouseAdapter";
}

double Core::now() const {
    return engine.time().unscaledTime();
}

// Checked before the code here builds, hides or destroys widgets, since ads can still be released
// when the persistent scene is no longer running.
bool Core::screenAlive() const {
    return engine.persistentScene().running();
}

// A negative delay counts as zero. Even then `run` waits for a tick() and is never called from
// inside after().
void Core::after(double seconds, std::function<void()> run) {
    timers.push_back({now() + std::max(0.0, seconds), nextSeq++, std::move(run)});
}

// Handlers run later from the main thread queue, not inside the call that raised the event, so
// they may call back into the ads freely. The posted function holds the engine and not this Core,
// so it does not depend on the Core still being there. An exception from a handler ends in the
// log.
void Core::deliver(std::function<void()> fn) {
    Engine* e = &engine;
    engine.mainThread().post([e, fn = std::move(fn)] {
        try {
            fn();
        } catch (const std::exception& ex) {
            e->log().error("ads: an event handler failed: {}", ex.what());
        }
    });
}

void Core::reportAppState(AppState s) {
    // Set before firing, so a handler that asks the notifier for the state sees the new one. This
    // event fires directly and not through deliver(), hence its own try block.
    notifier.state_ = s;
    try {
        notifier.appStateChanged.fire(s);
    } catch (const std::exception& ex) {
        engine.log().error("ads: an app state handler failed: {}", ex.what());
    }
}

void Core::tick() {
    // A hair of slack so that a latency of n frames at a fixed frame time is n frames.
    double t = now() + 1e-9;
    std::vector<Timer> due, later;
    // The due timers are moved out before any of them runs, because a callback may call after()
    // and grow `timers`. A timer added that way waits for the next tick(), even with no delay.
    for (auto& timer : timers) (timer.due <= t ? due : later).push_back(std::move(timer));
    timers = std::move(later);
    // Runs in order of due time, and for equal times in order of request. Timers due at 10.5 and
    // 10.2 that both fall into the tick at 10.6 run as 10.2, then 10.5.
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& timer : due) timer.run();
}

// The divisor is 2^27, so the result stays below 1: a raw value of 2^31 shifts to 2^26 and gives
// 0.5. With the strict comparison in decide(), a fill rate of 1 always fills and a rate of 0 never
// does.
double Core::draw() {
    // 27 bits are plenty for a fill rate, and the arithmetic is the same on every library.
    return static_cast<double>(rng() >> 5) / 134217728.0;
}

// The order of the checks matters. Every request is recorded, even a refused one. An empty id is
// refused before the script is asked, so it uses up no scripted outcome. A script overrides the
// enabled switch and the fill rate, and a random number is drawn only when neither a script nor
// the switch has settled the answer.
AdOutcome Core::decide(AdKind kind, const std::string& adUnitId) {
    requests.push_back({kind, adUnitId, now()});
    if (adUnitId.empty())
        return AdOutcome::noFill(
            kAdErrorInvalidRequest,
            fmt::format("Invalid request: the {} ad unit id is empty.", adKindName(kind)));
    if (script) return script->take(kind);
    if (!settings.enabled)
        return AdOutcome::noFill(kAdErrorNetwork, "Ads are turned off.", settings.latency);
    if (draw() < settings.fill) return AdOutcome::fill(settings.latency);
    return AdOutcome::noFill(kAdErrorNoFill, "No fill.", settings.latency);
}

// Banners and full-screen ads share the counter. Ids are given out when an answer arrives, not
// when it is asked for; with `responses` at 41 the next one is "local-000042".
ResponseInfo Core::respond(const std::string& adUnitId) {
    return {fmt::format("local-{:06}", ++responses), kAdapter, adUnitId};
}

namespace {
// The banner's failure event must carry an error, so an empty answer is turned into one here.
// Full-screen loads pass the empty answer on as it is.
LoadAdError emptyAnswer() {
    LoadAdError e;
    e.code = kAdErrorInternal;
    e.message = "The network answered with neither an ad nor an error.";
    return e;
}
}  // namespace

// ---- banner -------------------------------------------------------------------------------

std::shared_ptr<BannerView> Core::makeBanner(std::string adUnitId, AdSize size,
                                             AdPosition position) {
    return std::make_shared<BannerView>(Key{}, weak_from_this(), std::move(adUnitId), size,
                                        position);
}

void Core::loadBanner(BannerView& view) {
    if (view.destroyed_) return;
    AdOutcome o = decide(AdKind::Banner, view.adUnitId_);
    // The timer holds the view weakly, so a pending load does not keep it alive: if the game drops
    // or destroys the view first, the answer is discarded.
    std::weak_ptr<BannerView> w = view.weak_from_this();
    after(o.latency, [this, w, o] {
        auto v = w.lock();
        if (!v || v->destroyed_) return;
        // A failed load leaves loaded_, response_ and the strip alone, so a banner filled earlier
        // keeps showing.
        if (o.result != AdOutcome::Result::Fill) {
            LoadAdError e = o.result == AdOutcome::Result::NoFill ? o.error : emptyAnswer();
            deliver([v, e] { v->onBannerAdLoadFailed.fire(e); });
            return;
        }
        v->loaded_ = true;
        v->response_ = o.withResponseInfo ? std::optional(respond(v->adUnitId_)) : std::nullopt;
        v->value_ = o.value;
        // Each fill owes one impression, which refreshBanner() pays once the strip is really
        // shown. For a banner filled while hidden that happens at the later show().
        v->impressionDue_ = true;
        deliver([v] { v->onBannerAdLoaded.fire(); });
        refreshBanner(*v);
    });
}

// Brings the strip in line with the view's flags; called after a fill, show() and hide(). The
// strip is built when first needed, and hiding only deactivates it, so it is reused afterwards.
void Core::refreshBanner(BannerView& v) {
    if (!screenAlive()) return;
    bool want = v.loaded_ && v.visible_ && !v.destroyed_;
    if (!want) {
        if (v.strip_) v.strip_->setActive(false);
        return;
    }
    if (!v.strip_) {
        AdsCard& strip = buildAdsBanner(engine, v.size_, v.position_);
        // The strip's callback holds both sides weakly, so the widget keeps neither the view nor
        // the Core alive. Once a click is posted, the event holds the view until it is delivered.
        std::weak_ptr<Core> self = weak_from_this();
        std::weak_ptr<BannerView> w = v.weak_from_this();
        strip.clicked = [self, w] {
            auto c = self.lock();
            auto b = w.lock();
            if (c && b) c->deliver([b] { b->onAdClicked.fire(); });
        };
        v.strip_ = Ref<SceneObject>(&strip.object());
    }
    v.strip_->setActive(true);
    if (v.impressionDue_) {
        v.impressionDue_ = false;
        auto b = v.shared_from_this();
        AdValue value = v.value_;
        deliver([b] { b->onAdImpressionRecorded.fire(); });
        deliver([b, value] { b->onAdPaid.fire(value); });
    }
}

// Also runs from the destructor of BannerView, where shared_from_this() would throw, so it must
// not post events that hold the view. A second call finds no strip and does nothing more.
void Core::releaseBanner(BannerView& v) {
    v.destroyed_ = true;
    if (v.strip_ && screenAlive()) {
        v.strip_->setActive(false);
        v.strip_->destroy();
    }
    v.strip_.reset();
}

// ---- full-screen ads ----------------------------------------------------------------------

std::shared_ptr<FullScreenAd> Core::makeAd(AdKind kind, const std::string& adUnitId,
                                           const AdOutcome& o) {
    std::optional<ResponseInfo> info;
    if (o.withResponseInfo) info = respond(adUnitId);
    auto self = weak_from_this();
    // The class made here must match the kind, because loadAs() casts the pointer back without a
    // check.
    switch (kind) {
        case AdKind::Rewarded:
            return std::make_shared<RewardedAd>(Key{}, self, kind, adUnitId, o, info);
        case AdKind::AppOpen:
            return std::make_shared<AppOpenAd>(Key{}, self, kind, adUnitId, o, info);
        default:
            return std::make_shared<InterstitialAd>(Key{}, self, kind, adUnitId, o, info);
    }
}

void Core::loadFullScreen(AdKind kind, const std::string& adUnitId, FullScreenDone done) {
    AdOutcome o = decide(kind, adUnitId);
    // Capturing `this` fits here because the timer is stored in this same Core. The ad is made
    // only when the latency is over, and the posted call holds it until `done` has received it.
    after(o.latency, [this, kind, adUnitId, o, done = std::move(done)] {
        if (!done) return;
        switch (o.result) {
            case AdOutcome::Result::Fill: {
                auto ad = makeAd(kind, adUnitId, o);
                deliver([done, ad] { done(ad, std::nullopt); });
                break;
            }
            case AdOutcome::Result::NoFill:
                deliver([done, e = o.error] { done(nullptr, e); });
                break;
            case AdOutcome::Result::Empty:
                deliver([done] { done(nullptr, std::nullopt); });
                break;
        }
    });
}

// A refused show is told only through the ad's failure event, which arrives later; the caller of
// show() gets no result.
void Core::failShow(FullScreenAd& ad, int code, std::string message) {
    AdError e;
    e.code = code;
    e.message = std::move(message);
    auto a = ad.shared_from_this();
    deliver([a, e] { a->onAdFullScreenContentFailed.fire(e); });
}

// The first check that fails decides the error code, so a destroyed ad that was also shown reports
// kAdErrorDestroyed. shown_ is set only after all checks have passed, so a refused show does not
// use the ad up.
void Core::show(FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
    if (ad.destroyed_) return failShow(ad, kAdErrorDestroyed, "The ad was destroyed.");
    if (ad.shown_) return failShow(ad, kAdErrorAlreadyShown, "The ad has already been shown.");
    if (!ad.outcome_.showable) return failShow(ad, kAdErrorShowFailed, "The ad is not ready.");
    if (onScreen)
        return failShow(ad, kAdErrorAnotherAdShowing, "Another full-screen ad is on screen.");
    if (ad.outcome_.showError) {
        auto a = ad.shared_from_this();
        deliver([a, e = *ad.outcome_.showError] { a->onAdFullScreenContentFailed.fire(e); });
        return;
    }
    if (!screenAlive()) return failShow(ad, kAdErrorInternal, "There is no screen to show on.");

    ad.shown_ = true;
    ad.onScreen_ = true;
    // From here the Core keeps the ad alive, even if the game drops its handle, until closeCard()
    // lets go.
    onScreen = ad.shared_from_this();
    double countdown = ad.kind_ == AdKind::Rewarded ? settings.countdown : 0;
    AdsCard& c = buildAdsCard(engine, ad.kind_, countdown);
    card = Ref<SceneObject>(&c.object());
    cardClose = c.closeButton;
    std::weak_ptr<Core> self = weak_from_this();
    c.closed = [self, onReward = std::move(onReward)] {
        if (auto core = self.lock()) core->closeCard(onReward);
    };
    c.clicked = [self] {
        if (auto core = self.lock()) core->clickCard();
    };

    auto a = onScreen;
    AdValue value = ad.outcome_.value;
    deliver([a] { a->onAdFullScreenContentOpened.fire(); });
    deliver([a] { a->onAdImpressionRecorded.fire(); });
    deliver([a, value] { a->onAdPaid.fire(value); });
}

void Core::clickCard() {
    if (auto a = onScreen) deliver([a] { a->onAdClicked.fire(); });
}

void Core::closeCard(const std::function<void(const Reward&)>& onReward) {
    // The local copy keeps the ad alive after onScreen is cleared. Clearing it first makes a
    // repeated close do nothing, and the screen is free again by the time the closed event
    // arrives, so its handler can show the next ad.
    auto a = onScreen;
    if (!a) return;
    onScreen.reset();
    a->onScreen_ = false;
    if (card && screenAlive()) {
        card->setActive(false);  // stops taking touches at once; gone at the frame's end
        card->destroy();
    }
    card.reset();
    cardClose.reset();
    // The close button of a rewarded card only appears once the countdown is over, so a
    // close is a watched ad.
    if (a->kind_ == AdKind::Rewarded && a->outcome_.earnsReward && onReward) {
        Reward r = a->outcome_.reward;
        // `onReward` refers to the function stored in the card's callback, and the card is already
        // marked for destruction, so the posted call takes its own copy. It is posted ahead of the
        // closed event.
        deliver([onReward, r] { onReward(r); });
    }
    deliver([a] { a->onAdFullScreenContentClosed.fire(); });
}

}  // namespace eng::adsdetail

namespace eng {

// ---- the ad objects -----------------------------------------------------------------------

BannerView::BannerView(adsdetail::Key, std::weak_ptr<adsdetail::Core> core, std::string adUnitId,
                       AdSize size, AdPosition position)
    : core_(std::move(core)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() {
    if (auto c = core_.lock()) c->releaseBanner(*this);
}

std::shared_ptr<BannerView> BannerView::create(AdsSdk& sdk, std::string adUnitId, AdSize size,
                                               AdPosition position) {
    return sdk.core().makeBanner(std::move(adUnitId), size, position);
}

void BannerView::loadAd(const AdRequest&) {
    if (auto c = core_.lock()) c->loadBanner(*this);
}

// The wish to be visible is kept even without a fill, so show() and hide() may be called before
// loadAd() has been answered.
void BannerView::show() {
    visible_ = true;
    if (auto c = core_.lock()) c->refreshBanner(*this);
}

void BannerView::hide() {
    visible_ = false;
    if (auto c = core_.lock()) c->refreshBanner(*this);
}

void BannerView::destroy() {
    if (auto c = core_.lock())
        c->releaseBanner(*this);
    else
        destroyed_ = true;
}

SceneObject* BannerView::strip() const {
    if (!strip_ || !strip_->activeSelf()) return nullptr;
    Transform* t = strip_->transform().find("Strip");
    return t ? &t->object() : nullptr;
}

FullScreenAd::FullScreenAd(adsdetail::Key, std::weak_ptr<adsdetail::Core> core, AdKind kind,
                           std::string adUnitId, AdOutcome outcome,
                           std::optional<ResponseInfo> response)
    : core_(std::move(core)),
      kind_(kind),
      adUnitId_(std::move(adUnitId)),
      outcome_(std::move(outcome)),
      response_(std::move(response)) {}

// Covers the ad's own state only. show() can still fail when another ad is on screen, when the
// outcome carries a show error or when the scene is not running.
bool FullScreenAd::canShowAd() const {
    return !core_.expired() && !destroyed_ && !shown_ && outcome_.showable;
}

// If the Core is gone, the call does nothing and raises no event.
void FullScreenAd::showWith(std::function<void(const Reward&)> onReward) {
    if (auto c = core_.lock()) c->show(*this, std::move(onReward));
}

namespace {
// Wraps the typed callback into the common one. The caller must pair T with the kind that makeAd()
// turns into T. A null ad passes through the cast as null, and an empty `done` is caught here,
// since the wrapper itself is never empty.
template <class T>
void loadAs(AdsSdk& sdk, AdKind kind, const std::string& adUnitId,
            std::function<void(std::shared_ptr<T>, std::optional<LoadAdError>)> done) {
    sdk.core().loadFullScreen(
        kind, adUnitId,
        [done = std::move(done)](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> e) {
            if (done) done(std::static_pointer_cast<T>(std::move(ad)), std::move(e));
        });
}
}  // namespace

void InterstitialAd::load(AdsSdk& sdk, const std::string& adUnitId, const AdRequest&,
                          LoadCallback done) {
    loadAs<InterstitialAd>(sdk, AdKind::Interstitial, adUnitId, std::move(done));
}

void RewardedAd::load(AdsSdk& sdk, const std::string& adUnitId, const AdRequest&,
                      LoadCallback done) {
    loadAs<RewardedAd>(sdk, AdKind::Rewarded, adUnitId, std::move(done));
}

void AppOpenAd::load(AdsSdk& sdk, const std::string& adUnitId, const AdRequest&,
                     LoadCallback done) {
    loadAs<AppOpenAd>(sdk, AdKind::AppOpen, adUnitId, std::move(done));
}

}  // namespace eng
