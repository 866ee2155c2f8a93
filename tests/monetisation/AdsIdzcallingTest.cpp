// The ad manager against the scripted ads SDK: what it requests and when, the exact lines it
// logs, reloads after close, and the reward reaching whoever subscribed to it.
#include "monetisation/AdsIdzcalling.h"

#include <gtest/gtest.h>
#include <spdlog/common.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "../app/GameHarness.h"
#include "ManagerHarness.h"
#include "monetisation/RemoveBanner.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"

namespace adstest {
namespace {

using eng::AdKind;
using eng::AdOutcome;
using fd::AdsIdzcalling;

// Stands in for the gameplay controller: counts the rewards it is handed.
class FakeGameController : public eng::Component {
  public:
    int doubled = 0;
};

// Builds the response text that the manager is expected to log. Doubled braces are fmt's way to
// write a single one, and the number is padded to six digits, so 1 gives "local-000001". The
// numbers run across all kinds of ad in the order of the answers, not per kind.
std::string response(int n, const std::string& unit) {
    return fmt::format(
        R"({{"AdUnitId":"{}","MediationAdapterClassName":"eng.LocalHouseAdapter","ResponseId":"local-{:06}"}})",
        unit, n);
}

class Manager : public ManagerTest {
  protected:
    // The component types are registered before a test can load a scene or create an object that
    // uses them. With countdown=1, the tests that watch a rewarded ad run for at least a second
    // before they close its card.
    void SetUp() override {
        ManagerTest::SetUp();
        engine().types().add<FakeGameController>("FakeGameController");
        engine().types().add<fd::RemoveBanner>("RemoveBanner");
        ads().applySettings("countdown=1", nullptr);
    }

    // The name matters only where two managers live in one scene. Nothing is requested yet, so a
    // test can still script the first answers after this call, as long as it does so before the
    // next frame.
    AdsIdzcalling& addManager(const std::string& name = "Ads") {
        return addManagerTo(scene().createObject(name));
    }
    // A manager past its first frame with all three ads loaded; the log starts empty.
    AdsIdzcalling& readyManager() {
        // The first frame sends the requests and the second brings the answers. An outcome meant
        // for these first requests must be scripted before this call; one scripted after it goes
        // to the next request of its kind. A test whose first interstitial or rewarded ad fails to
        // load must use addManager instead, because of the check below.
        AdsIdzcalling& m = addManager();
        frames(2);
        EXPECT_TRUE(m.bannerView() && m.interstitialAd() && m.rewardedAd());
        log().clear();
        return m;
    }
    // The callback holds the controller by reference and must not run once that is destroyed. The
    // Ref passed beside it lets the manager see that its owner is gone and skip it.
    FakeGameController& addController(AdsIdzcalling& m) {
        auto& gc = scene().createObject("GameController").addComponent<FakeGameController>();
        m.subscribeReward(eng::Ref<eng::Component>(&gc), [&gc] { ++gc.doubled; });
        return gc;
    }
    // Counts from the start of the engine. Clearing the text log does not reset it, so after
    // readyManager each kind already stands at 1 and a single reload makes it 2.
    size_t requests(AdKind kind) {
        const auto& all = ads().requestLog();
        return static_cast<size_t>(
            std::count_if(all.begin(), all.end(), [&](auto& r) { return r.kind == kind; }));
    }
};

// ---- start --------------------------------------------------------------------------------

TEST_F(Manager, FirstFrameRequestsBannerInterstitialAndRewardedInThatOrder) {
    // Three stages are kept apart: creation registers the instance but asks for nothing, the first
    // frame sends all requests, and the second frame delivers the answers.
    AdsIdzcalling& m = addManager();
    EXPECT_EQ(AdsIdzcalling::instance.get(), &m);
    EXPECT_TRUE(m.object().persistent());
    EXPECT_TRUE(ads().requestLog().empty()) << "nothing before the first frame";

    frames(1);
    EXPECT_EQ(lines(),
              (Lines{"Creating banner view.", "Banner view created.", "Loading banner ad.",
                     "Loading interstitial ad.", "Loading rewarded ad.", "Loading app open ad 1.",
                     "Loading app open ad 2.", "Loading app open ad."}));
    const auto& asked = ads().requestLog();
    // One banner, one interstitial, one rewarded and three app open ads. The order of the last
    // three is checked below through the response numbers 4 to 6.
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[0].kind, AdKind::Banner);
    EXPECT_EQ(asked[0].adUnitId, "unit/banner");
    EXPECT_EQ(asked[1].kind, AdKind::Interstitial);
    EXPECT_EQ(asked[1].adUnitId, "unit/inter");
    EXPECT_EQ(asked[2].kind, AdKind::Rewarded);
    EXPECT_EQ(asked[2].adUnitId, "unit/rewarded");

    log().clear();
    frames(1);
    // The numbers 1 to 6 repeat the order of the requests. The banner's impression and payment
    // follow its load directly, because it goes on screen without a call to show it, while the
    // other ads only wait.
    EXPECT_EQ(lines(),
              (Lines{"Banner view loaded an ad with response : " + response(1, "unit/banner"),
                     "Banner view recorded an impression.", "Banner view paid 1000 USD.",
                     "Interstitial ad loaded with response : " + response(2, "unit/inter"),
                     "Rewarded ad loaded with response : " + response(3, "unit/rewarded"),
                     "App open ad loaded with response : " + response(4, "unit/open1"),
                     "App open ad loaded with response : " + response(5, "unit/open2"),
                     "App open ad loaded with response : " + response(6, "unit/open3")}));
    EXPECT_FALSE(m.bannerView()->isDestroyed());
    EXPECT_NE(m.bannerView()->strip(), nullptr) << "a filled banner shows without ShowBannerAd";
}

// The first manager keeps the instance and outlives scenes; a later one is not persistent and
// never takes the instance over. It does send its own six requests, which makes 12.
TEST_F(Manager, ASecondCopyStaysAliveButUnregistered) {
    AdsIdzcalling& first = addManager("First");
    AdsIdzcalling& second = addManager("Second");
    // Once the scene changes, the plain reference `second` points to a destroyed object. Only the
    // Ref may be asked after that, as it turns empty.
    eng::Ref<AdsIdzcalling> secondRef(&second);
    EXPECT_EQ(AdsIdzcalling::instance.get(), &first);
    frames(3);
    ASSERT_TRUE(secondRef);
    EXPECT_FALSE(second.object().persistent());
    EXPECT_EQ(ads().requestLog().size(), 12u) << "the second copy runs like the first";
    EXPECT_EQ(AdsIdzcalling::instance.get(), &first);

    // The second copy goes with its scene and takes its banner along; the first stays.
    load("empty");
    frames(1);
    EXPECT_FALSE(secondRef);
    ASSERT_TRUE(AdsIdzcalling::instance);
    EXPECT_EQ(AdsIdzcalling::instance.get(), &first);
    // Banner strips live in the persistent scene, so loading another scene does not remove them. A
    // count of 1 shows that the second manager destroyed its own strip as it went, and that the
    // first one's was left alone.
    int strips = 0;
    engine().persistentScene().forEach(
        [&](eng::SceneObject& o) { strips += o.name == "AdsBanner"; });
    EXPECT_EQ(strips, 1);
}

TEST_F(Manager, AnswersForAManagerThatIsGoneAreDropped) {
    // Half a second of delay for every answer that is not scripted, so all of them are still
    // pending when the manager is destroyed. The full second run below passes the moment they fall
    // due, and a callback that still reached the manager would write a line.
    script().otherwise = AdOutcome::fill(0.5);
    AdsIdzcalling& m = addManager();
    frames(1);
    m.object().destroy();
    frames(1);
    EXPECT_FALSE(AdsIdzcalling::instance);
    log().clear();
    runSeconds(1);
    EXPECT_TRUE(lines().empty());
}

// ---- loads ----------------------------------------------------------------------------------

struct LoadCase {
    AdKind kind;
    AdOutcome outcome;
    std::string last;  // the last line logged
    bool held;         // the manager holds an ad afterwards
};

// All cases run on one manager, one after another, so their order matters. The response number 7
// in the fourth case follows from it: the first frame used up 1 to 6, and the three cases before
// it produce no numbered response.
TEST_F(Manager, EachLoadAnswerWritesItsLine) {
    // An ad that loads without response information still counts as loaded, and its line ends
    // right after the colon and space.
    AdOutcome silent = AdOutcome::fill();
    silent.withResponseInfo = false;
    const LoadCase cases[] = {
        {AdKind::Interstitial, AdOutcome::noFill(),
         "ERROR Interstitial ad failed to load an ad with error : " + kNoFill, false},
        {AdKind::Interstitial, AdOutcome::empty(),
         "ERROR Unexpected error: Interstitial load event fired with null ad and null error.",
         false},
        {AdKind::Interstitial, silent, "Interstitial ad loaded with response : ", true},
        {AdKind::Interstitial, AdOutcome::fill(),
         "Interstitial ad loaded with response : " + response(7, "unit/inter"), true},
        {AdKind::Rewarded, AdOutcome::noFill(),
         "ERROR Rewarded ad failed to load an ad with error : " + kNoFill, false},
        {AdKind::Rewarded, AdOutcome::empty(),
         "ERROR Unexpected error: Rewarded load event fired with null ad and null error.", false},
        {AdKind::Rewarded, silent, "Rewarded ad loaded with response : ", true},
    };
    AdsIdzcalling& m = readyManager();
    for (const LoadCase& c : cases) {
        // The first frame's requests are answered by now, so this outcome goes to the request made
        // just below.
        script().add(c.kind, c.outcome);
        log().clear();
        if (c.kind == AdKind::Interstitial)
            m.RequestInterstitialAd();
        else
            m.RequestRewardedAd();
        // The request writes its own lines about destroying and loading, so the answer's line is
        // the last one. That is why only the back of the log is compared.
        frames(2);
        ASSERT_FALSE(lines().empty());
        EXPECT_EQ(lines().back(), c.last);
        // After a failed or empty answer there must be no ad, even if the case before left one:
        // the request destroys the held ad before it knows whether a new one will come.
        bool held = c.kind == AdKind::Interstitial ? m.interstitialAd() != nullptr
                                                   : m.rewardedAd() != nullptr;
        EXPECT_EQ(held, c.held) << c.last;
    }
}

// No frame runs between the requests and the checks, so the old ads are gone at once and the new
// ones have not arrived. Until an answer comes, the manager holds nothing to show.
TEST_F(Manager, ARequestFirstDestroysTheAdItHolds) {
    AdsIdzcalling& m = readyManager();
    m.RequestInterstitialAd();
    m.RequestRewardedAd();
    EXPECT_EQ(lines(), (Lines{"Destroying interstitial ad.", "Loading interstitial ad.",
                              "Destroying rewarded ad.", "Loading rewarded ad."}));
    EXPECT_EQ(m.interstitialAd(), nullptr);
    EXPECT_EQ(m.rewardedAd(), nullptr);
}

TEST_F(Manager, FailedLoadsAreNotRetriedByThemselves) {
    // Both outcomes are scripted before the first frame and are used up by it. Any later request
    // would be filled, so an unwanted retry would show in the ad pointers as well as in the
    // counts.
    script().add(AdKind::Banner, AdOutcome::noFill());
    script().add(AdKind::Interstitial, AdOutcome::noFill());
    AdsIdzcalling& m = addManager();
    frames(2);
    Lines got = lines();
    EXPECT_NE(std::find(got.begin(), got.end(),
                        "ERROR Banner view failed to load an ad with error : " + kNoFill),
              got.end());
    runSeconds(10);
    EXPECT_EQ(requests(AdKind::Banner), 1u);
    EXPECT_EQ(requests(AdKind::Interstitial), 1u);
    // The view itself stays after a failed load; only its strip on the screen is missing.
    EXPECT_EQ(m.bannerView()->strip(), nullptr) << "the banner area stays empty";
    EXPECT_EQ(m.interstitialAd(), nullptr);

    // The next show finds nothing, says so and asks again.
    log().clear();
    // There is no "Destroying" line here, in contrast to the ad that is held but cannot be shown,
    // since the failed load left nothing to destroy.
    m.ShowInterstitialAd();
    EXPECT_EQ(lines(),
              (Lines{"ERROR Interstitial ad is not ready yet.", "Loading interstitial ad."}));
    EXPECT_EQ(requests(AdKind::Interstitial), 2u);
    EXPECT_FALSE(ads().fullScreenAdShowing());
}

// ---- interstitial ---------------------------------------------------------------------------

TEST_F(Manager, AnInterstitialIsShownOnlyOnceLoaded) {
    // The answer takes one second, so the show after the first frame comes too early: it writes
    // the error, asks again and puts nothing on screen. Running 1.1 seconds passes the delay, and
    // the ad must then be shown on request, not by itself.
    script().add(AdKind::Interstitial, AdOutcome::fill(1.0));
    AdsIdzcalling& m = addManager();
    frames(1);
    log().clear();
    m.ShowInterstitialAd();
    EXPECT_EQ(lines(),
              (Lines{"ERROR Interstitial ad is not ready yet.", "Loading interstitial ad."}));
    EXPECT_FALSE(ads().fullScreenAdShowing());

    runSeconds(1.1);
    ASSERT_NE(m.interstitialAd(), nullptr);
    log().clear();
    m.ShowInterstitialAd();
    EXPECT_EQ(lines(), Lines{"Showing interstitial ad."});
    EXPECT_TRUE(ads().fullScreenAdShowing());
}

// The show writes its own line at once, while the events of the ad reach the manager in the next
// frame; hence a frame after each step. A click alone neither closes the ad nor reloads it.
TEST_F(Manager, AnInterstitialShownAndClosedIsRequestedAgainAtOnce) {
    AdsIdzcalling& m = readyManager();
    m.ShowInterstitialAd();
    frames(1);
    EXPECT_EQ(lines(),
              (Lines{"Showing interstitial ad.", "Interstitial ad full screen content opened.",
                     "Interstitial ad recorded an impression.", "Interstitial ad paid 1000 USD."}));
    log().clear();
    tap(cardPanel());
    frames(1);
    EXPECT_EQ(lines(), Lines{"Interstitial ad was clicked."});

    log().clear();
    // Closing is what triggers the reload: the used ad is destroyed and the second request goes
    // out in the same frame. Its answer needs one more frame.
    closeCard();
    frames(1);
    EXPECT_EQ(lines(), (Lines{"Interstitial ad full screen content closed.",
                              "Destroying interstitial ad.", "Loading interstitial ad."}));
    EXPECT_EQ(requests(AdKind::Interstitial), 2u);
    frames(1);
    ASSERT_NE(m.interstitialAd(), nullptr);
    EXPECT_TRUE(m.interstitialAd()->canShowAd());
}

// The show error is part of the scripted ad, so the load succeeds and only the attempt to show it
// fails. Unlike a close, this failure neither destroys the ad nor sends a request, so the count
// stays at 1.
TEST_F(Manager, AFailedShowIsAnErrorLineAndKeepsTheAd) {
    AdOutcome broken;
    broken.showError = eng::AdError{eng::kAdErrorShowFailed, "eng.ads", "Renderer lost."};
    script().add(AdKind::Interstitial, broken);
    AdsIdzcalling& m = readyManager();
    m.ShowInterstitialAd();
    frames(1);
    EXPECT_EQ(lines(),
              (Lines{"Showing interstitial ad.",
                     "ERROR Interstitial ad failed to open full screen content with error : "
                     R"({"Code":7,"Domain":"eng.ads","Message":"Renderer lost."})"}));
    EXPECT_NE(m.interstitialAd(), nullptr);
    EXPECT_EQ(requests(AdKind::Interstitial), 1u) << "no reload";
}

// The ad loads and is held, but it cannot be shown, so a pointer that is not null is not enough
// for a show. The manager treats it as missing and replaces it, which is why "Destroying" appears
// between the error and the new load.
TEST_F(Manager, AnAdTheSdkWillNotShowCountsAsNotReady) {
    AdOutcome stale;
    stale.showable = false;
    script().add(AdKind::Interstitial, stale);
    AdsIdzcalling& m = readyManager();
    m.ShowInterstitialAd();
    EXPECT_EQ(lines(), (Lines{"ERROR Interstitial ad is not ready yet.",
                              "Destroying interstitial ad.", "Loading interstitial ad."}));
    EXPECT_FALSE(ads().fullScreenAdShowing());
}

// ---- rewarded -------------------------------------------------------------------------------

// The reward asks for the next ad at once and the close asks again: the second request
// drops what the first is loading, and the ad it loads is the one held for the next level.
TEST_F(Manager, AWatchedRewardedAdPaysTheDoubleRewardOnceAndRequestsTwice) {
    AdOutcome o;
    o.reward = {"coins", 2};
    script().add(AdKind::Rewarded, o);
    AdsIdzcalling& m = readyManager();
    FakeGameController& gc = addController(m);
    m.ShowRewardedAd();
    frames(1);
    EXPECT_EQ(lines(),
              (Lines{"Showing rewarded ad.", "Rewarded ad full screen content opened.",
                     "Rewarded ad recorded an impression.", "Rewarded ad paid 1000 USD."}));
    // Lets the one-second countdown run out before the card is closed.
    runSeconds(1);
    log().clear();
    closeCard();
    frames(1);
    // The reward comes first: it destroys the watched ad and starts a load. The close then starts
    // another, with no "Destroying" line since nothing is held any more. The closed line comes
    // last because the close handler asks for the ad before it logs.
    EXPECT_EQ(lines(), (Lines{"Rewarded ad granted a reward: 2 coins", "Destroying rewarded ad.",
                              "Loading rewarded ad.", "Loading rewarded ad.",
                              "Rewarded ad full screen content closed."}));
    EXPECT_EQ(gc.doubled, 1);
    // One request from the first frame, one from the reward and one from the close make 3; an ad
    // closed without a reward stops at 2.
    EXPECT_EQ(requests(AdKind::Rewarded), 3u) << "the first frame's and two after the ad";
    runSeconds(1);
    ASSERT_NE(m.rewardedAd(), nullptr);
    EXPECT_TRUE(m.rewardedAd()->canShowAd()) << "the next ad is held, ready for the next level";
}

// Here the close is the only event, so it finds the ad still held: it destroys it and sends the
// single new request. No line about a granted reward may appear and the subscriber must not be
// called.
TEST_F(Manager, ARewardedAdClosedWithoutARewardPaysNothing) {
    AdOutcome o;
    o.earnsReward = false;
    script().add(AdKind::Rewarded, o);
    AdsIdzcalling& m = readyManager();
    FakeGameController& gc = addController(m);
    m.ShowRewardedAd();
    runSeconds(1.1);
    log().clear();
    closeCard();
    frames(1);
    EXPECT_EQ(lines(), (Lines{"Destroying rewarded ad.", "Loading rewarded ad.",
                              "Rewarded ad full screen content closed."}));
    EXPECT_EQ(gc.doubled, 0);
    EXPECT_EQ(requests(AdKind::Rewarded), 2u);
}

TEST_F(Manager, ShowRewardedAdWithNothingReadyPaysNothingAndAsksAgain) {
    script().add(AdKind::Rewarded, AdOutcome::noFill());
    AdsIdzcalling& m = addManager();
    FakeGameController& gc = addController(m);
    frames(2);
    log().clear();
    m.ShowRewardedAd();
    EXPECT_EQ(lines(), (Lines{"ERROR Rewarded ad is not ready yet.", "Loading rewarded ad."}));
    // Enough frames for the answer to the new request to arrive. The ad it brings must wait for
    // another call and must not open by itself.
    frames(3);
    EXPECT_FALSE(ads().fullScreenAdShowing());
    EXPECT_EQ(gc.doubled, 0);
}

TEST_F(Manager, ARewardWithNoSubscriberIsReportedAndStillReloads) {
    AdsIdzcalling& m = readyManager();
    // Called directly, without showing an ad. The missing subscriber costs an error line but must
    // not stop the reload, or the next show would find no ad ready.
    m.RewardEarned();
    EXPECT_EQ(lines(), (Lines{"ERROR Rewarded ad: nobody has subscribed to take the reward.",
                              "Destroying rewarded ad.", "Loading rewarded ad."}));
}

// Subscribers are checked one by one: a destroyed owner is skipped without an error as long as
// another is alive. Once the last one is gone too, the result is the same as if nobody had ever
// subscribed.
TEST_F(Manager, TheRewardReachesLiveSubscribersAndNotADestroyedOne) {
    AdsIdzcalling& m = readyManager();
    // A local counter, because the controller that would otherwise hold the count no longer exists
    // when it is checked.
    int goneRewards = 0;
    auto& gone = scene().createObject("Old Controller").addComponent<FakeGameController>();
    m.subscribeReward(eng::Ref<eng::Component>(&gone), [&goneRewards] { ++goneRewards; });
    FakeGameController& live = addController(m);
    // The frame after this lets the destruction take effect before the reward is given.
    gone.object().destroy();
    frames(1);
    log().clear();
    m.RewardEarned();
    EXPECT_EQ(goneRewards, 0);
    EXPECT_EQ(live.doubled, 1);
    EXPECT_EQ(lines(), (Lines{"Destroying rewarded ad.", "Loading rewarded ad."}));
    live.object().destroy();
    frames(1);
    log().clear();
    m.RewardEarned();
    ASSERT_FALSE(lines().empty());
    EXPECT_EQ(lines().front(), "ERROR Rewarded ad: nobody has subscribed to take the reward.");
}

// ---- banner ---------------------------------------------------------------------------------

TEST_F(Manager, BannerOperationsAndEvents) {
    AdsIdzcalling& m = readyManager();
    tap(*m.bannerView()->strip());
    frames(1);
    // The two full screen events are fired by hand, since the tap on the strip only brings the
    // click line.
    m.bannerView()->onAdFullScreenContentOpened.fire();
    m.bannerView()->onAdFullScreenContentClosed.fire();
    m.LogResponseInfo();
    // Hiding removes the strip but keeps the view, so it can be shown again without a new request.
    // Destroying drops the view as well, and after that the other calls have nothing to work on.
    m.HideBannerAd();
    EXPECT_EQ(m.bannerView()->strip(), nullptr);
    m.ShowBannerAd();
    EXPECT_NE(m.bannerView()->strip(), nullptr);
    m.DestroyBannerAd();
    EXPECT_EQ(m.bannerView(), nullptr);
    EXPECT_EQ(lines(),
              (Lines{"Banner view was clicked.", "Banner view full screen content opened.",
                     "Banner view full screen content closed.", response(1, "unit/banner"),
                     "Hiding banner view.", "Showing banner view.", "Destroying banner view."}));
    // With no banner view these do nothing and say nothing.
    log().clear();
    m.ShowBannerAd();
    m.HideBannerAd();
    m.DestroyBannerAd();
    m.LogResponseInfo();
    EXPECT_TRUE(lines().empty());
    // After this frame the strip's object must be gone from the persistent scene too, not just out
    // of the manager's reach.
    frames(1);
    EXPECT_EQ(engine().persistentScene().findByName("AdsBanner"), nullptr);

    // A new view replaces the old one, which is destroyed first.
    m.RequestBannerView();
    // Requesting creates a view when there is none and then loads an ad into it. Creating alone
    // replaces the view without loading, so the last line is "created" and no "Loading" follows.
    m.CreateBannerView();
    EXPECT_EQ(lines(),
              (Lines{"Creating banner view.", "Banner view created.", "Loading banner ad.",
                     "Creating banner view.", "Destroying banner view.", "Banner view created."}));
}

// The numbers 2 and 3 are the places of the interstitial and the rewarded ad in the first frame's
// order. The third call is expected to write nothing, as only two lines are compared.
TEST_F(Manager, ResponseInformationOfTheFullScreenAds) {
    AdsIdzcalling& m = readyManager();
    m.LogResponseInterInfoInter();
    m.LogResponseInfoRewarded();
    m.AllRewardedAds_Success();
    EXPECT_EQ(lines(), (Lines{response(2, "unit/inter"), response(3, "unit/rewarded")}));
}

// ---- the "ads" preference -------------------------------------------------------------------

struct PrefCase {
    const char* prefs;  // preferences.json, or null for none
    bool shown;
};

// The key's presence decides, not its value: 0 hides the widgets just as a text does. The second
// case shows that the file alone, with another key in it, hides nothing.
TEST_F(Manager, RemoveBannerHidesItsWidgetsWhenTheAdsKeyExists) {
    const PrefCase cases[] = {{nullptr, true},
                              {R"({"adsSdk": "fill=1"})", true},
                              {R"({"ads": 0})", false},
                              {R"({"ads": "anything"})", false}};
    for (const PrefCase& c : cases) {
        fs::path file = scratch() / "data" / "preferences.json";
        std::error_code ec;
        // Clears the file of the case before, so that the null case really runs without one. The
        // error code keeps a failed removal from throwing.
        fs::remove(file, ec);
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before the engine starts.
        if (c.prefs) std::ofstream(file) << c.prefs;
        // Each case gets a newly started engine, which is why the type is registered again here
        // and not only in SetUp.
        start(1280, 720);
        engine().types().add<fd::RemoveBanner>("RemoveBanner");
        load("empty");
        eng::SceneObject& o = scene().createObject("NoAdsOffer");
        auto& image = o.addComponent<eng::Image>();
        auto& text = o.addComponent<eng::Text>();
        auto& rb = o.addComponent<fd::RemoveBanner>();
        rb.image = eng::Ref<eng::Image>(&image);
        rb.text = eng::Ref<eng::Text>(&text);
        if (!c.shown) {
            // The widgets are still enabled right after they are created, so anything decided in
            // the constructor would fail here.
            EXPECT_TRUE(image.enabled()) << "decided on the first frame";
        }
        frames(1);
        EXPECT_EQ(image.enabled(), c.shown) << (c.prefs ? c.prefs : "no preferences");
        EXPECT_EQ(text.enabled(), c.shown) << (c.prefs ? c.prefs : "no preferences");
    }
}

// ---- the real launch scene and command line -------------------------------------------------

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Uses the game's own launch scene instead of a manager built by the test, so it covers the unit
// ids stored there. They only have to be filled in; their values are not compared.
TEST(LaunchAds, TheLaunchSceneCarriesTheManagerWithItsAdUnits) {
    fd::test::Game game("ads-launch");
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(AdsIdzcalling::instance);
    AdsIdzcalling& m = *AdsIdzcalling::instance;
    EXPECT_TRUE(m.object().persistent());
    for (const std::string* id : {&m.BannerAdId, &m.InterstitialAdId, &m.RewardedAdId,
                                  &m.Appopen1Id, &m.Appopen2Id, &m.Appopen3Id})
        EXPECT_FALSE(id->empty());
    // Waits until both full screen ads are loaded, for 2 seconds at most, instead of counting
    // frames.
    ASSERT_TRUE(game.runUntil([&] { return m.interstitialAd() && m.rewardedAd(); }, 2.0))
        << "the default settings fill every request";
    ASSERT_NE(m.bannerView(), nullptr);
    eng::SceneObject* strip = m.bannerView()->strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(game.engine->ui().shown(*strip));
}

TEST(LaunchAds, CommandLineSettingsReachTheSdk) {
    fs::path dir = fd::test::freshDir("ads-cli");
    fd::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    o.ads = "off";
    o.seed = 9;
    // This engine is held only for the one statement, so it is gone before the second one is made
    // on the same data folder.
    EXPECT_FALSE(fd::makeGameEngine(o, nullptr)->service<eng::AdsSdk>()->settings().enabled);

    o.ads = "fill=2";
    auto engine = fd::makeGameEngine(o, nullptr);
    // The value 2 lies outside the range of 0 to 1, so it is refused with a log line and the
    // settings stay at their defaults, compared here in their text form.
    EXPECT_EQ(engine->service<eng::AdsSdk>()->settings().toString(), eng::AdsSettings{}.toString());
    // The line may still sit in a buffer, so the log is written out before the file is read.
    engine->log().flush();
    EXPECT_NE(readText(dir / "log.txt")
                  .find("--ads fill=2: \"fill\" needs a number from 0 to 1, not \"2\""),
              std::string::npos);
    // The engine keeps its log in this folder, so it is destroyed before the folder is removed.
    engine.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace adstest
