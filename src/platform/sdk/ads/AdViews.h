#pragma once
// The ad objects of the local SDK. All are held through std::shared_ptr: the game owns the
// handle, and the SDK keeps an ad alive only while its events are on their way or its card
// is on screen. Events reach their handlers on the main thread, at a frame boundary.
//
// Destroying an ad drops its pending load and makes it unusable. A card already on screen
// stays until the player closes it, and events already raised are still delivered.
#include <memory>
#include <optional>
#include <string>

#include "platform/Ref.h"
#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/AdsScript.h"

namespace eng {

class AdsSdk;
class SceneObject;

namespace adsdetail {
struct Core;
// Only the SDK makes ads.
class Key {
    friend struct Core;
    Key() = default;
};
}  // namespace adsdetail

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    // A view that shows nothing until a load fills it. A filled banner is visible unless
    // hide() was called.
    static std::shared_ptr<BannerView> create(AdsSdk& sdk, std::string adUnitId, AdSize size,
                                              AdPosition position);
    BannerView(adsdetail::Key, std::weak_ptr<adsdetail::Core> core, std::string adUnitId,
               AdSize size, AdPosition position);
    ~BannerView();  // releases the view like destroy()
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();

    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return visible_; }
    bool isDestroyed() const { return destroyed_; }
    // Null until a load fills the view.
    const ResponseInfo* getResponseInfo() const { return response_ ? &*response_ : nullptr; }
    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // The strip widget on screen, or null while there is none (not filled, hidden,
    // destroyed).
    SceneObject* strip() const;

    AdEvent<> onBannerAdLoaded;
    AdEvent<LoadAdError> onBannerAdLoadFailed;
    AdEvent<AdValue> onAdPaid;
    AdEvent<> onAdImpressionRecorded;
    AdEvent<> onAdClicked;
    AdEvent<> onAdFullScreenContentOpened;
    AdEvent<> onAdFullScreenContentClosed;

  private:
    friend struct adsdetail::Core;
    std::weak_ptr<adsdetail::Core> core_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false, visible_ = true, destroyed_ = false;
    bool impressionDue_ = false;
    std::optional<ResponseInfo> response_;
    AdValue value_;
    Ref<SceneObject> strip_;
};

// Interstitial, rewarded and app-open ads: a full-screen card with a close button.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    FullScreenAd(adsdetail::Key, std::weak_ptr<adsdetail::Core> core, AdKind kind,
                 std::string adUnitId, AdOutcome outcome, std::optional<ResponseInfo> response);
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdKind kind() const { return kind_; }
    const std::string& adUnitId() const { return adUnitId_; }
    // True while the ad is loaded, not shown yet and not destroyed.
    bool canShowAd() const;
    void destroy() { destroyed_ = true; }
    bool isDestroyed() const { return destroyed_; }
    bool onScreen() const { return onScreen_; }
    const ResponseInfo* getResponseInfo() const { return response_ ? &*response_ : nullptr; }

    AdEvent<AdValue> onAdPaid;
    AdEvent<> onAdImpressionRecorded;
    AdEvent<> onAdClicked;
    AdEvent<> onAdFullScreenContentOpened;
    AdEvent<> onAdFullScreenContentClosed;
    AdEvent<AdError> onAdFullScreenContentFailed;

  protected:
    void showWith(std::function<void(const Reward&)> onReward);
    const AdOutcome& outcome() const { return outcome_; }

  private:
    friend struct adsdetail::Core;
    std::weak_ptr<adsdetail::Core> core_;
    AdKind kind_;
    std::string adUnitId_;
    AdOutcome outcome_;
    std::optional<ResponseInfo> response_;
    bool shown_ = false, destroyed_ = false, onScreen_ = false;
};

class InterstitialAd final : public FullScreenAd {
  public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)>;
    // `done` gets the ad or an error (or, from a broken network, neither) later.
    static void load(AdsSdk& sdk, const std::string& adUnitId, const AdRequest& request,
                     LoadCallback done);
    void show() { showWith(nullptr); }
};

class RewardedAd final : public FullScreenAd {
  public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)>;
    static void load(AdsSdk& sdk, const std::string& adUnitId, const AdRequest& request,
                     LoadCallback done);
    // The close button appears after the countdown; closing then earns the reward, which
    // reaches `userEarnedReward` before the closed event.
    void show(std::function<void(const Reward&)> userEarnedReward) {
        showWith(std::move(userEarnedReward));
    }
    Reward getRewardItem() const { return outcome().reward; }
};

class AppOpenAd final : public FullScreenAd {
  public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback =
        std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)>;
    static void load(AdsSdk& sdk, const std::string& adUnitId, const AdRequest& request,
                     LoadCallback done);
    void show() { showWith(nullptr); }
};

}  // namespace eng
