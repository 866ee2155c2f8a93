#pragma once
// The ad manager: requests, holds and shows the banner, the interstitial, the rewarded ad
// and three app-open ads, and reloads them after they close. An app-open ad is shown when the
// app comes back to the foreground. The game reaches it through `instance` (the first
// copy created); a later copy works the same way for as long as its scene lives, but is not
// registered. Every step writes a debug line; failures write error lines and are never shown
// to the player.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/sdk/Ads.h"

namespace fd {

class AdsIdzcalling : public eng::Component {
  public:
    static inline eng::Ref<AdsIdzcalling> instance;

    // The SDK comes from whoever assembles the game; it outlives every scene.
    explicit AdsIdzcalling(eng::AdsSdk& ads) : _ads(ads) {}

    // Ad-unit ids, from the scene data.
    std::string BannerAdId;
    std::string InterstitialAdId;
    std::string RewardedAdId;
    std::string Appopen1Id, Appopen2Id, Appopen3Id;
    // Shown while an app-open ad is on screen; lives with the manager's own object.
    eng::Ref<eng::SceneObject> Loading;
    // How long a loaded app-open ad stays fresh.
    const std::chrono::system_clock::duration TIMEOUT = std::chrono::hours(4);

    // Banner view, 320x50 at the top of the screen.
    void CreateBannerView();
    void RequestBannerView();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void LogResponseInfo();

    void RequestInterstitialAd();
    // Shows the loaded interstitial, or reports that none is ready and asks for one.
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void LogResponseInterInfoInter();

    void RequestRewardedAd();
    // Shows the loaded rewarded ad, or reports that none is ready and asks for one.
    void ShowRewardedAd();
    void DestroyRewardedAd();
    void LogResponseInfoRewarded();
    // Hands the earned reward to every live subscriber, then asks for the next ad.
    void RewardEarned();
    // Calls `onReward` for each earned reward while `subscriber` lives; dropped once it is gone.
    void subscribeReward(eng::Ref<eng::Component> subscriber, std::function<void()> onReward);
    void AllRewardedAds_Success() {}

    // App-open ads, one per slot. A request replaces what the slot holds.
    void RequestAppOpen_1();
    void RequestAppOpen_2();
    void RequestAppOpen_3();
    void DestroyAd();
    void DestroyAd_2();
    void DestroyAd_3();
    // Shows the first slot's ad that is ready and loaded less than TIMEOUT ago (the slots
    // share the time of the last load).
    void ShowAd();
    void LogResponseInfoa();

    // Read-only views of the handles, for tests and the inspector.
    const eng::BannerView* bannerView() const { return _bannerView.get(); }
    const eng::InterstitialAd* interstitialAd() const { return _interstitialAd.get(); }
    const eng::RewardedAd* rewardedAd() const { return _rewardedAd.get(); }
    const eng::AppOpenAd* appOpenAd(int slot) const;  // slot 1..3
    std::chrono::system_clock::time_point expireTime() const { return _expireTime; }

    static void describe(eng::TypeBuilder<AdsIdzcalling>& b);
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

  private:
    void ListenToAdEvents();
    void RegisterEventHandlers(eng::InterstitialAd& ad);
    void RegisterEventHandlers(eng::RewardedAd& ad);
    void OnAppStateChanged(eng::AppState state);
    void RegisterEventHandlers_1(eng::AppOpenAd& ad);
    void RegisterEventHandlers_2(eng::AppOpenAd& ad);
    void RegisterEventHandlers_3(eng::AppOpenAd& ad);
    // The shared steps of the three slots.
    std::shared_ptr<eng::AppOpenAd>& appOpenSlot(int slot);
    void requestAppOpen(int slot);
    void destroyAppOpen(int slot);
    void registerAppOpenHandlers(eng::AppOpenAd& ad, int slot);
    void debug(const std::string& line);
    void error(const std::string& line);

    eng::AdsSdk& _ads;
    std::shared_ptr<eng::BannerView> _bannerView;
    std::shared_ptr<eng::InterstitialAd> _interstitialAd;
    std::shared_ptr<eng::RewardedAd> _rewardedAd;
    struct RewardSubscription {
        eng::Ref<eng::Component> subscriber;
        std::function<void()> onReward;
    };
    std::vector<RewardSubscription> _rewardSubscriptions;
    std::shared_ptr<eng::AppOpenAd> _appOpenAd_1, _appOpenAd_2, _appOpenAd_3;
    std::chrono::system_clock::time_point _expireTime{};
    int appStateHandler_ = 0;  // subscription to the SDK's app-state notifier
};

}  // namespace fd
