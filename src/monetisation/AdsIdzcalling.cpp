/*
 * Takes the banner, interstitial and rewarded ads through a cycle of request, keep, show and
 * request again. Interstitial and rewarded loads answer through callbacks that store the handle
 * and attach its event handlers, so those handles are empty until a load succeeds; the banner view
 * exists before its ad does. Showing an interstitial or rewarded ad that is not ready starts a
 * load and shows nothing, so the caller has to ask again later. An earned reward travels from the
 * show callback through RewardEarned to the subscribers. onFirstFrame starts the loads and listens
 * for app-state changes, and onDestroy stops listening and releases the handles.
 */
#include "monetisation/AdsIdzcalling.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace fd {

namespace {

// Handlers run later, from the SDK; the manager may be gone by then.
using eng::whileAlive;

// Null info gives empty text, so callers can build a log line without checking first.
std::string responseText(const eng::ResponseInfo* info) {
    return info ? info->toString() : "";
}

}  // namespace

// The strings are independent of the C++ names: "ShowInteresAd" is bound to ShowInterstitialAd.
// Renaming a method leaves its string valid, while editing a string changes the name the operation
// is registered under.
void AdsIdzcalling::describe(eng::TypeBuilder<AdsIdzcalling>& b) {
    b.op("CreateBannerView", &AdsIdzcalling::CreateBannerView)
        .op("RequestBannerView", &AdsIdzcalling::RequestBannerView)
        .op("ShowBannerAd", &AdsIdzcalling::ShowBannerAd)
        .op("HideBannerAd", &AdsIdzcalling::HideBannerAd)
        .op("DestroyBannerAd", &AdsIdzcalling::DestroyBannerAd)
        .op("LogResponseInfo", &AdsIdzcalling::LogResponseInfo)
        .op("RequestInterstitialAd", &AdsIdzcalling::RequestInterstitialAd)
        .op("ShowInteresAd", &AdsIdzcalling::ShowInterstitialAd)
        .op("DestroyInterstitialAd", &AdsIdzcalling::DestroyInterstitialAd)
        .op("LogResponseInterInfoInter", &AdsIdzcalling::LogResponseInterInfoInter)
        .op("RequestRewardedAd", &AdsIdzcalling::RequestRewardedAd)
        .op("ShowRewardedAd", &AdsIdzcalling::ShowRewardedAd)
        .op("DestroyRewardedAd", &AdsIdzcalling::DestroyRewardedAd)
        .op("LogResponseInfoRewarded", &AdsIdzcalling::LogResponseInfoRewarded)
        .op("RewardEarned", &AdsIdzcalling::RewardEarned)
        .op("AllRewardedAds_Success", &AdsIdzcalling::AllRewardedAds_Success)
        .op("RequestAppOpen_1", &AdsIdzcalling::RequestAppOpen_1)
        .op("RequestAppOpen_2", &AdsIdzcalling::RequestAppOpen_2)
        .op("RequestAppOpen_3", &AdsIdzcalling::RequestAppOpen_3)
        .op("DestroyAd", &AdsIdzcalling::DestroyAd)
        .op("DestroyAd_2", &AdsIdzcalling::DestroyAd_2)
        .op("DestroyAd_3", &AdsIdzcalling::DestroyAd_3)
        .op("ShowAd", &AdsIdzcalling::ShowAd)
        .op("LogResponseInfoa", &AdsIdzcalling::LogResponseInfoa);
}

// The key "InterstitalAdId" is spelled differently from its member InterstitialAdId. The visitor
// sees the key, so the spelling matters to whatever matches fields by name.
void AdsIdzcalling::fields(eng::FieldVisitor& v) {
    v.field("BannerAdId", BannerAdId);
    v.field("InterstitalAdId", InterstitialAdId);
    v.field("RewardedAdId", RewardedAdId);
    v.field("Appopen1Id", Appopen1Id);
    v.field("Appopen2Id", Appopen2Id);
    v.field("Appopen3Id", Appopen3Id);
    v.field("Loading", Loading);
}

void AdsIdzcalling::debug(const std::string& line) {
    engine().log().debugLine(line);
}
void AdsIdzcalling::error(const std::string& line) {
    engine().log().errorLine(line);
}

// ---- lifecycle ----------------------------------------------------------------------------

void AdsIdzcalling::onCreate() {
    // A later copy is neither registered nor destroyed.
    if (instance) return;
    instance = eng::Ref<AdsIdzcalling>(this);
    object().markPersistent();
}

// Runs for a later copy as well, which therefore holds its own ads and its own app-state
// subscription.
void AdsIdzcalling::onFirstFrame() {
    RequestBannerView();
    RequestInterstitialAd();
    RequestRewardedAd();
    RequestAppOpen_1();
    RequestAppOpen_2();
    RequestAppOpen_3();
    // The id is kept because the notifier belongs to the SDK, which outlives this component;
    // onDestroy needs it to unsubscribe.
    appStateHandler_ = _ads.appStateNotifier().appStateChanged.add(
        whileAlive(this, [](AdsIdzcalling& m, eng::AppState s) { m.OnAppStateChanged(s); }));
}

void AdsIdzcalling::onDestroy() {
    // Zero means the subscription was never made, for example when the component goes before its
    // first frame.
    if (appStateHandler_) _ads.appStateNotifier().appStateChanged.remove(appStateHandler_);
    appStateHandler_ = 0;
    // The SDK objects go with their owner; a banner left behind could never be hidden.
    _bannerView.reset();
    _interstitialAd.reset();
    _rewardedAd.reset();
    _appOpenAd_1.reset();
    _appOpenAd_2.reset();
    _appOpenAd_3.reset();
}

// ---- banner -------------------------------------------------------------------------------

void AdsIdzcalling::CreateBannerView() {
    debug("Creating banner view.");
    // The old view goes first, so the manager holds at most one banner.
    if (_bannerView) DestroyBannerAd();
    _bannerView =
        eng::BannerView::create(_ads, BannerAdId, eng::AdSize::banner(), eng::AdPosition::Top);
    // Has to follow the assignment, because ListenToAdEvents dereferences _bannerView. It also
    // comes before any loadAd on the new view, so the result of the first load is not missed.
    ListenToAdEvents();
    debug("Banner view created.");
}

// Unlike the other requests, this one keeps an existing view and loads a new ad into it. A view is
// created only when none is held.
void AdsIdzcalling::RequestBannerView() {
    if (!_bannerView) CreateBannerView();
    eng::AdRequest request;
    debug("Loading banner ad.");
    _bannerView->loadAd(request);
}

void AdsIdzcalling::ShowBannerAd() {
    if (!_bannerView) return;
    debug("Showing banner view.");
    _bannerView->show();
}

// The view and its ad are kept, so ShowBannerAd can bring them back. The app-open handlers use
// this pair around a full-screen ad.
void AdsIdzcalling::HideBannerAd() {
    if (!_bannerView) return;
    debug("Hiding banner view.");
    _bannerView->hide();
}

// Afterwards showing, hiding and logging do nothing until CreateBannerView or RequestBannerView
// makes a new view.
void AdsIdzcalling::DestroyBannerAd() {
    if (!_bannerView) return;
    debug("Destroying banner view.");
    _bannerView->destroy();
    _bannerView.reset();
}

void AdsIdzcalling::LogResponseInfo() {
    if (!_bannerView) return;
    if (const eng::ResponseInfo* info = _bannerView->getResponseInfo()) debug(info->toString());
}

// Precondition: _bannerView is set. Handlers belong to one view, so each new view has to be passed
// through here once; a second call on the same view would log every event twice.
void AdsIdzcalling::ListenToAdEvents() {
    eng::BannerView& b = *_bannerView;
    // The handlers read the view they were subscribed to, not whatever view is current.
    std::weak_ptr<eng::BannerView> view = _bannerView;
    // The capture is weak because a shared_ptr stored in the view's own handler list could keep
    // that view alive after the manager lets go of it.
    b.onBannerAdLoaded.add(whileAlive(this, [view](AdsIdzcalling& m) {
        // If the view is already released, lock() gives null and the line ends in empty text.
        auto v = view.lock();
        m.debug("Banner view loaded an ad with response : " +
                responseText(v ? v->getResponseInfo() : nullptr));
    }));
    b.onBannerAdLoadFailed.add(whileAlive(this, [](AdsIdzcalling& m, const eng::LoadAdError& e) {
        m.error("Banner view failed to load an ad with error : " + e.toString());
    }));
    b.onAdPaid.add(whileAlive(this, [](AdsIdzcalling& m, const eng::AdValue& v) {
        m.debug(fmt::format("Banner view paid {} {}.", v.value, v.currencyCode));
    }));
    b.onAdImpressionRecorded.add(
        whileAlive(this, [](AdsIdzcalling& m) { m.debug("Banner view recorded an impression."); }));
    b.onAdClicked.add(
        whileAlive(this, [](AdsIdzcalling& m) { m.debug("Banner view was clicked."); }));
    b.onAdFullScreenContentOpened.add(whileAlive(
        this, [](AdsIdzcalling& m) { m.debug("Banner view full screen content opened."); }));
    b.onAdFullScreenContentClosed.add(whileAlive(
        this, [](AdsIdzcalling& m) { m.debug("Banner view full screen content closed."); }));
}

// ---- interstitial -------------------------------------------------------------------------

void AdsIdzcalling::RequestInterstitialAd() {
    // The held ad is given up before its replacement arrives, so nothing can be shown until the
    // callback below stores the new one.
    if (_interstitialAd) DestroyInterstitialAd();
    debug("Loading interstitial ad.");
    eng::AdRequest request;
    eng::InterstitialAd::load(
        _ads, InterstitialAdId, request,
        whileAlive(this, [](AdsIdzcalling& m, const std::shared_ptr<eng::InterstitialAd>& ad,
                            const std::optional<eng::LoadAdError>& e) {
            // A failed load leaves the handle unset and is not retried here; the next
            // ShowInterstitialAd finds nothing ready and requests again.
            if (e) {
                m.error("Interstitial ad failed to load an ad with error : " + e->toString());
                return;
            }
            if (!ad) {
                m.error(
                    "Unexpected error: Interstitial load event fired with null ad and null "
                    "error.");
                return;
            }
            m.debug("Interstitial ad loaded with response : " +
                    responseText(ad->getResponseInfo()));
            // Storing the shared pointer keeps the ad alive after this callback returns.
            m._interstitialAd = ad;
            m.RegisterEventHandlers(*ad);
        }));
}

void AdsIdzcalling::ShowInterstitialAd() {
    // A held ad that cannot be shown is treated like a missing one: the request below destroys it
    // and loads another.
    if (_interstitialAd && _interstitialAd->canShowAd()) {
        debug("Showing interstitial ad.");
        _interstitialAd->show();
        return;
    }
    error("Interstitial ad is not ready yet.");
    RequestInterstitialAd();
}

void AdsIdzcalling::DestroyInterstitialAd() {
    if (!_interstitialAd) return;
    debug("Destroying interstitial ad.");
    _interstitialAd->destroy();
    _interstitialAd.reset();
}

void AdsIdzcalling::LogResponseInterInfoInter() {
    if (!_interstitialAd) return;
    debug(responseText(_interstitialAd->getResponseInfo()));
}

// Handlers go with the ad object, so this runs once for each loaded ad and a replacement starts
// with none.
void AdsIdzcalling::RegisterEventHandlers(eng::InterstitialAd& ad) {
    ad.onAdPaid.add(whileAlive(this, [](AdsIdzcalling& m, const eng::AdValue& v) {
        m.debug(fmt::format("Interstitial ad paid {} {}.", v.value, v.currencyCode));
    }));
    ad.onAdImpressionRecorded.add(whileAlive(
        this, [](AdsIdzcalling& m) { m.debug("Interstitial ad recorded an impression."); }));
    ad.onAdClicked.add(
        whileAlive(this, [](AdsIdzcalling& m) { m.debug("Interstitial ad was clicked."); }));
    ad.onAdFullScreenContentOpened.add(whileAlive(
        this, [](AdsIdzcalling& m) { m.debug("Interstitial ad full screen content opened."); }));
    ad.onAdFullScreenContentClosed.add(whileAlive(this, [](AdsIdzcalling& m) {
        m.debug("Interstitial ad full screen content closed.");
        // Destroys the ad just closed and loads the next, so that one can be ready before the next
        // ShowInterstitialAd.
        m.RequestInterstitialAd();
    }));
    // Only logs. The ad stays in the handle until a later request replaces it.
    ad.onAdFullScreenContentFailed.add(whileAlive(this, [](AdsIdzcalling& m,
                                                           const eng::AdError& e) {
        m.error("Interstitial ad failed to open full screen content with error : " + e.toString());
    }));
}

// ---- rewarded -----------------------------------------------------------------------------

void AdsIdzcalling::RequestRewardedAd() {
    if (_rewardedAd) DestroyRewardedAd();
    debug("Loading rewarded ad.");
    eng::AdRequest request;
    eng::RewardedAd::load(
        _ads, RewardedAdId, request,
        whileAlive(this, [](AdsIdzcalling& m, const std::shared_ptr<eng::RewardedAd>& ad,
                            const std::optional<eng::LoadAdError>& e) {
            if (e) {
                m.error("Rewarded ad failed to load an ad with error : " + e->toString());
                return;
            }
            // Neither an ad nor an error came back. Without this check the lines below would
            // dereference null.
            if (!ad) {
                m.error("Unexpected error: Rewarded load event fired with null ad and null error.");
                return;
            }
            m.debug("Rewarded ad loaded with response : " + responseText(ad->getResponseInfo()));
            m._rewardedAd = ad;
            m.RegisterEventHandlers(*ad);
        }));
}

void AdsIdzcalling::ShowRewardedAd() {
    if (_rewardedAd && _rewardedAd->canShowAd()) {
        debug("Showing rewarded ad.");
        // The reward arrives through this callback, separately from the closed event, whose
        // handler pays nothing.
        _rewardedAd->show(whileAlive(this, [](AdsIdzcalling& m, const eng::Reward& r) {
            m.debug(fmt::format("Rewarded ad granted a reward: {} {}", r.amount, r.type));
            m.RewardEarned();
        }));
        return;
    }
    // The caller gets no result, so a button that leads here has to be pressed again once the ad
    // has loaded.
    error("Rewarded ad is not ready yet.");
    RequestRewardedAd();
}

void AdsIdzcalling::DestroyRewardedAd() {
    if (!_rewardedAd) return;
    debug("Destroying rewarded ad.");
    _rewardedAd->destroy();
    _rewardedAd.reset();
}

void AdsIdzcalling::LogResponseInfoRewarded() {
    if (!_rewardedAd) return;
    debug(responseText(_rewardedAd->getResponseInfo()));
}

// A null subscriber or an empty function is ignored. Duplicates are not filtered: a component that
// subscribes twice is called twice for each reward.
void AdsIdzcalling::subscribeReward(eng::Ref<eng::Component> subscriber,
                                    std::function<void()> onReward) {
    if (subscriber && onReward)
        _rewardSubscriptions.push_back({std::move(subscriber), std::move(onReward)});
}

void AdsIdzcalling::RewardEarned() {
    // Entries whose component is gone are dropped here, when a reward arrives, rather than at the
    // moment the component dies.
    std::erase_if(_rewardSubscriptions, [](const RewardSubscription& s) { return !s.subscriber; });
    // A copy: a subscriber may subscribe or be destroyed while it takes the reward.
    auto subscriptions = _rewardSubscriptions;
    // Subscribers run in the order they subscribed. Each is checked again just before its call,
    // since an earlier one may have destroyed it. With three subscribers, a std::exception from
    // the second is logged and the third still gets its reward.
    for (auto& s : subscriptions)
        if (s.subscriber) try {
                s.onReward();
            } catch (const std::exception& e) {
                error(std::string("Rewarded ad: the reward's subscriber failed: ") + e.what());
            }
    // Looks at the copy taken before the calls, so this reports that no live subscriber existed
    // when the reward came. A subscriber that threw still counts as present.
    if (subscriptions.empty()) error("Rewarded ad: nobody has subscribed to take the reward.");
    RequestRewardedAd();
}

void AdsIdzcalling::RegisterEventHandlers(eng::RewardedAd& ad) {
    ad.onAdPaid.add(whileAlive(this, [](AdsIdzcalling& m, const eng::AdValue& v) {
        m.debug(fmt::format("Rewarded ad paid {} {}.", v.value, v.currencyCode));
    }));
    ad.onAdImpressionRecorded.add(
        whileAlive(this, [](AdsIdzcalling& m) { m.debug("Rewarded ad recorded an impression."); }));
    ad.onAdClicked.add(
        whileAlive(this, [](AdsIdzcalling& m) { m.debug("Rewarded ad was clicked."); }));
    ad.onAdFullScreenContentOpened.add(whileAlive(
        this, [](AdsIdzcalling& m) { m.debug("Rewarded ad full screen content opened."); }));
    // The request comes before the log line, so "Loading rewarded ad." appears in the log ahead of
    // the line for the closing.
    ad.onAdFullScreenContentClosed.add(whileAlive(this, [](AdsIdzcalling& m) {
        m.RequestRewardedAd();
        m.debug("Rewarded ad full screen content closed.");
    }));
    ad.onAdFullScreenContentFailed.add(
        whileAlive(this, [](AdsIdzcalling& m, const eng::AdError& e) {
            m.error("Rewarded ad failed to open full screen content with error : " + e.toString());
        }));
}

}  // namespace fd
