#pragma once
// The ad manager: requests, holds and shows the banner, the interstitial and the rewarded
// ad, and reloads them after they close. The game reaches it through `instance` (the first
// copy created); a later copy works the same way for as long as its scene lives, but is not
// registered. Every step writes a debug line; failures write error lines and are never shown
// to the player.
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

    // Read-only views of the handles, for tests and the inspector.
    const eng::BannerView* bannerView() const { return _bannerView.get(); }
    const eng::InterstitialAd* interstitialAd() const { return _interstitialAd.get(); }
    const eng::RewardedAd* rewardedAd() const { return _rewardedAd.get(); }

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
};

}  // namespace fd
