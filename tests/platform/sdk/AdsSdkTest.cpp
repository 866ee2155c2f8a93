// The local ads SDK: fills decided by a seeded draw after a set latency, scripted answers,
// the house cards on screen and the events they raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "AdsHarness.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace adstest {
namespace {

using Lines = std::vector<std::string>;
using eng::AdKind;
using eng::AdOutcome;

// What the events of one full-screen ad did, in order.
struct Recorder {
    // Tests also push their own lines here, such as rewards, so that their order relative to the
    // ad's events can be compared.
    Lines lines;
    // The handlers capture this recorder by address, so it must stay in place while the ad can
    // raise events. Watching several ads merges their events into one list.
    void watch(eng::FullScreenAd& ad) {
        ad.onAdFullScreenContentOpened.add([this] { lines.push_back("opened"); });
        ad.onAdImpressionRecorded.add([this] { lines.push_back("impression"); });
        ad.onAdPaid.add([this](const eng::AdValue& v) {
            lines.push_back(fmt::format("paid {} {}", v.value, v.currencyCode));
        });
        ad.onAdClicked.add([this] { lines.push_back("clicked"); });
        ad.onAdFullScreenContentClosed.add([this] { lines.push_back("closed"); });
        ad.onAdFullScreenContentFailed.add(
            [this](const eng::AdError& e) { lines.push_back(fmt::format("failed {}", e.code)); });
    }
};

// The result of one load, filled in by loadInto's callback. The separate answered flag is needed
// because an answer may carry neither an ad nor an error, which would otherwise look like a load
// still waiting. The frame stays -1 until the answer comes.
template <class T>
struct Loaded {
    std::shared_ptr<T> ad;
    std::optional<eng::LoadAdError> error;
    bool answered = false;
    long long frame = -1;
};

// Finds the SDK or adds it, like AdsTest::ads(), but for free functions that are handed just an
// engine.
eng::AdsSdk& adsOf(eng::Engine& e) {
    if (auto* a = e.service<eng::AdsSdk>()) return *a;
    return e.addService<eng::AdsSdk>(e);
}

// Starts a load and returns its record at once, normally still unanswered; the caller must run
// frames before reading it. The callback shares ownership of the record, so a late answer has
// somewhere to go even if the caller has dropped its copy.
template <class T>
std::shared_ptr<Loaded<T>> loadInto(eng::Engine& e, const std::string& unit) {
    auto out = std::make_shared<Loaded<T>>();
    eng::Engine* engine = &e;
    T::load(adsOf(e), unit, {},
            [out, engine](std::shared_ptr<T> ad, std::optional<eng::LoadAdError> err) {
                out->ad = std::move(ad);
                out->error = std::move(err);
                out->answered = true;
                out->frame = engine->time().frameCount();
            });
    return out;
}

// ---- fill and latency -----------------------------------------------------------------------

// Which of 24 interstitial requests filled, and on which frame each was answered.
std::vector<std::pair<bool, long long>> drawPattern(eng::Engine& e, unsigned seed) {
    // The checks here are EXPECTs because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    std::string why;
    EXPECT_TRUE(adsOf(e).applySettings("fill=0.5,latency=0.25", &why)) << why;
    adsOf(e).setSeed(seed);
    std::vector<std::shared_ptr<Loaded<eng::InterstitialAd>>> loads;
    // All requests go out before a frame runs, so they share one start time and take their draws
    // in request order.
    for (int i = 0; i < 24; ++i) loads.push_back(loadInto<eng::InterstitialAd>(e, "unit"));
    // Forty frames are about 0.67 s, well past the 0.25 s latency.
    for (int i = 0; i < 40; ++i) e.runFrame();
    std::vector<std::pair<bool, long long>> out;
    for (auto& l : loads) {
        EXPECT_TRUE(l->answered);
        // Each answer must hold exactly one of the two: an ad without an error, or an error
        // without an ad.
        EXPECT_EQ(l->ad != nullptr, !l->error.has_value());
        out.emplace_back(l->ad != nullptr, l->frame);
    }
    return out;
}

TEST_F(AdsTest, TheSameSeedGivesTheSameFillsOnTheSameFrames) {
    auto first = drawPattern(engine(), 7);
    // The second run needs a new start: frame numbers are part of the compared pattern, so the
    // count must begin again.
    start(1280, 720);
    load("empty");
    auto again = drawPattern(engine(), 7);
    EXPECT_EQ(first, again);

    start(1280, 720);
    load("empty");
    auto other = drawPattern(engine(), 8);
    EXPECT_NE(first, other) << "another seed draws other fills";

    int filled = 0;
    for (auto& [fill, frame] : first) {
        // A bool adds 0 or 1, so this counts the fills.
        filled += fill;
        // Requested before frame 1 at time 0, answered 0.25 s later: posted on frame 15
        // (15/60 s) and run at the start of frame 16.
        EXPECT_EQ(frame, 16);
    }
    // At a fill rate of 0.5 the fixed seed must give a mixture. All or none would mean that the
    // rate is ignored, and the comparison of patterns above would prove little.
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, 24);
}

TEST_F(AdsTest, NothingArrivesBeforeTheLatencyHasPassed) {
    ads().applySettings("fill=1,latency=0.5", nullptr);
    // Moves the clock off zero, so the latency has to be measured from the request and not from
    // the engine's start.
    frames(1);
    auto l = loadInto<eng::RewardedAd>(engine(), "unit");
    double asked = engine().time().unscaledTime();
    // The frame limit ends the loop if no answer ever comes; the assertion after it then reports
    // the failure.
    while (!l->answered && engine().time().frameCount() < 200) {
        frames(1);
        if (!l->answered) {
            // Bounds how late the answer may be. Asked on frame 1, it falls due 30 frames later on
            // frame 31 and runs at the start of frame 32, so a load still waiting after frame 31
            // has seen 0.5 s, under the limit of 0.5 s plus one frame. The check after the loop
            // bounds how early it may be.
            EXPECT_LT(engine().time().unscaledTime() - asked, 0.5 + 1.0 / 60 + 1e-6);
        }
    }
    ASSERT_TRUE(l->answered);
    EXPECT_GE(engine().time().unscaledTime() - asked, 0.5 - 1e-6);
    ASSERT_NE(l->ad, nullptr);
    EXPECT_TRUE(l->ad->canShowAd());
}

TEST_F(AdsTest, LatencyRunsOnUnscaledTime) {
    ads().applySettings("latency=0.5", nullptr);
    engine().time().setTimeScale(0);  // the yard's pause
    auto l = loadInto<eng::InterstitialAd>(engine(), "unit");
    // Forty frames are about 0.67 s of unscaled time, while scaled time stands still; a latency on
    // the scaled clock would never run out.
    frames(40);
    EXPECT_TRUE(l->answered);
}

TEST_F(AdsTest, OffNeverFills) {
    std::string why;
    ASSERT_TRUE(ads().applySettings("off", &why)) << why;
    ads().setSeed(3);
    std::vector<std::shared_ptr<Loaded<eng::InterstitialAd>>> inter;
    std::vector<std::shared_ptr<Loaded<eng::RewardedAd>>> rewarded;
    std::vector<std::shared_ptr<Loaded<eng::AppOpenAd>>> open;
    for (int i = 0; i < 10; ++i) {
        inter.push_back(loadInto<eng::InterstitialAd>(engine(), "i"));
        rewarded.push_back(loadInto<eng::RewardedAd>(engine(), "r"));
        open.push_back(loadInto<eng::AppOpenAd>(engine(), "a"));
    }
    auto banner = eng::BannerView::create(ads(), "b", eng::AdSize::banner(), eng::AdPosition::Top);
    int bannerFailures = 0;
    banner->onBannerAdLoadFailed.add([&](const eng::LoadAdError& e) {
        EXPECT_EQ(e.code, eng::kAdErrorNetwork);
        ++bannerFailures;
    });
    banner->onBannerAdLoaded.add([] { ADD_FAILURE() << "a banner filled while ads are off"; });
    banner->loadAd({});
    // One second, longer than the default 0.5 s latency that "off" leaves in place.
    frames(60);
    // A generic lambda, since the three lists hold different ad types. Its ASSERT leaves just the
    // lambda, so the other lists are still checked.
    auto check = [](const auto& list) {
        for (auto& l : list) {
            EXPECT_TRUE(l->answered);
            EXPECT_EQ(l->ad, nullptr);
            ASSERT_TRUE(l->error);
            EXPECT_EQ(l->error->code, eng::kAdErrorNetwork);
        }
    };
    check(inter);
    check(rewarded);
    check(open);
    EXPECT_EQ(bannerFailures, 1);
    EXPECT_EQ(banner->strip(), nullptr);
    // Refused requests are logged too: ten of each full-screen kind and one banner make 31.
    EXPECT_EQ(ads().requestLog().size(), 31u);
}

TEST_F(AdsTest, AnEmptyAdUnitIdIsAnInvalidRequest) {
    auto l = loadInto<eng::InterstitialAd>(engine(), "");
    // Two frames are far less than the default latency of 0.5 s, so this error must come without
    // waiting for it.
    frames(2);
    ASSERT_TRUE(l->error);
    EXPECT_EQ(l->error->code, eng::kAdErrorInvalidRequest);
    EXPECT_EQ(l->error->message, "Invalid request: the interstitial ad unit id is empty.");
}

// ---- settings -------------------------------------------------------------------------------

struct SettingsCase {
    const char* text;
    bool ok;
    const char* expect;  // toString() when ok, else the error line
};

// Each row is parsed on top of the default settings, so a key that isn't named keeps its default.
// Spaces are ignored and the output has a fixed order: " fill = 0 , countdown=2 " becomes
// "fill=0,latency=0.5,countdown=2". A later "on" cancels "off", which is why "off,on,latency=0"
// passes, while "off" clashes with a value on either side of it.
const SettingsCase kSettings[] = {
    {"fill=0.9,latency=0.5", true, "fill=0.9,latency=0.5,countdown=5"},
    {" fill = 0 , countdown=2 ", true, "fill=0,latency=0.5,countdown=2"},
    {"off", true, "off,fill=1,latency=0.5,countdown=5"},
    {"off,on,latency=0", true, "fill=1,latency=0,countdown=5"},
    {"off,fill=0.5", false, "\"off\" takes no fill, latency or countdown; give \"off\" alone"},
    {"latency=2,off", false, "\"off\" takes no fill, latency or countdown; give \"off\" alone"},
    {"", false, "no settings given; use e.g. \"fill=0.9,latency=0.5\" or \"off\""},
    {"fill=1.5", false, "\"fill\" needs a number from 0 to 1, not \"1.5\""},
    {"latency=-1", false, "\"latency\" needs a number from 0 to 60, not \"-1\""},
    {"latency=soon", false, "\"latency\" needs a number from 0 to 60, not \"soon\""},
    {"fill=0.5,", false, "an empty setting between commas"},
    {"speed=2", false,
     "unknown setting \"speed=2\" (use fill=F, latency=S, countdown=S, on or off)"},
    {"nan", false, "unknown setting \"nan\" (use fill=F, latency=S, countdown=S, on or off)"},
};

TEST(AdsSettings, ParsesTheCommandLineForm) {
    for (const SettingsCase& c : kSettings) {
        std::string why;
        auto s = eng::AdsSettings::parse(c.text, eng::AdsSettings{}, &why);
        // Must be an ASSERT: the next line dereferences the result when the row expects success. A
        // mismatch here therefore also skips the remaining rows.
        ASSERT_EQ(s.has_value(), c.ok) << c.text << ": " << why;
        EXPECT_EQ(c.ok ? s->toString() : why, c.expect) << c.text;
    }
}

TEST_F(AdsTest, ABadSettingChangesNothing) {
    ASSERT_TRUE(ads().applySettings("fill=0.3,latency=2", nullptr));
    std::string why;
    // The valid fill comes before the bad latency, so this catches a parser that applies settings
    // one by one as it reads them.
    EXPECT_FALSE(ads().applySettings("fill=0.8,latency=x", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(ads().settings().toString(), "fill=0.3,latency=2,countdown=5");
}

// Returns the file's bytes unchanged, or an empty string if it can't be opened.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(AdsTest, SettingsComeFromTheirOwnPreferencesKey) {
    fs::path prefs = scratch() / "data" / "preferences.json";
    // Written before the restart so that the new engine finds it. The neighbouring "ads" key holds
    // a number and must not be mistaken for the SDK's settings.
    std::ofstream(prefs) << R"({"adsSdk": "fill=0.25,latency=2", "ads": 1})";
    start(1280, 720);
    EXPECT_EQ(ads().settings().toString(), "fill=0.25,latency=2,countdown=5");

    // A number where a string is expected must leave the defaults in force and explain itself in
    // the log.
    std::ofstream(prefs, std::ios::trunc) << R"({"adsSdk": 0.5})";
    start(1280, 720);
    EXPECT_EQ(ads().settings().toString(), eng::AdsSettings{}.toString());
    // Read after ads() has been called, because the SDK is added on first use and can't report the
    // bad key before that.
    std::string logText = readText(scratch() / "data" / "log.txt");
    EXPECT_NE(logText.find("preferences key \"adsSdk\": expected a string such as "
                           "\"fill=0.9,latency=0.5\" or \"off\"; the ads SDK keeps "
                           "fill=1,latency=0.5,countdown=5"),
              std::string::npos)
        << logText;
}

// ---- scripted answers -----------------------------------------------------------------------

TEST_F(AdsTest, AScriptAnswersEachKindInOrder) {
    eng::AdsScript script;
    // Outcomes queue up per kind: the rewarded one, though added last, answers the first rewarded
    // request and takes no interstitial's turn.
    script.add(AdKind::Interstitial, AdOutcome::noFill(eng::kAdErrorNoFill, "No fill.", 0))
        .add(AdKind::Interstitial, AdOutcome::empty())
        .add(AdKind::Interstitial, AdOutcome::fill(1.0))
        .add(AdKind::Rewarded, AdOutcome::noFill(eng::kAdErrorInternal, "Adapter crashed."));
    ads().useScript(script);
    auto a = loadInto<eng::InterstitialAd>(engine(), "u");
    auto b = loadInto<eng::InterstitialAd>(engine(), "u");
    auto c = loadInto<eng::InterstitialAd>(engine(), "u");
    auto r = loadInto<eng::RewardedAd>(engine(), "u");
    auto d = loadInto<eng::InterstitialAd>(engine(), "u");  // past the queue: `otherwise`
    // Enough for outcomes without latency. The script's own latencies count here, not the 0.5 s of
    // the settings.
    frames(2);
    ASSERT_TRUE(a->answered && a->error);
    EXPECT_EQ(a->error->toString(), R"({"Code":3,"Domain":"eng.ads","Message":"No fill."})");
    EXPECT_TRUE(b->answered);
    EXPECT_FALSE(b->ad || b->error) << "neither an ad nor an error";
    // The fourth interstitial, asked for later, is answered before this one, so a slow answer
    // doesn't hold up those behind it.
    EXPECT_FALSE(c->answered) << "one second of latency";
    ASSERT_TRUE(r->error);
    EXPECT_EQ(r->error->message, "Adapter crashed.");
    EXPECT_TRUE(d->ad);
    // Counted from now, two frames after the request, so the third outcome's full second has
    // passed with a little to spare.
    runSeconds(1.0);
    EXPECT_TRUE(c->ad);
    EXPECT_EQ(ads().script()->pending(AdKind::Interstitial), 0u);
}

// ---- the card on screen ---------------------------------------------------------------------

class Cards : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        // With an empty script, requests fill without latency unless a test queues an outcome, so
        // loaded() can rely on two frames.
        ads().useScript(eng::AdsScript{});
        // A button of the game below where the card will be.
        eng::SceneObject& canvas = scene().createObject("GameCanvas");
        canvas.addComponent<eng::Canvas>();
        eng::SceneObject& b = scene().createObject("Play", &canvas.transform());
        b.addComponent<eng::RectTransform>().sizeDelta = {400, 200};
        b.addComponent<eng::Image>();
        auto& button = b.addComponent<eng::Button>();
        eng::Binding bind;
        // The button calls Ping on this probe, and the probe's list of calls shows whether a tap
        // got through to the game.
        bind.target = eng::Ref<eng::Component>(&addProbe("Game"));
        bind.operation = "Ping";
        button.onClick.push_back(bind);
        gameButton = &b;
    }
    // Loads an ad and connects it to the shared recorder. It returns null after a failed load, so
    // callers must assert on the result before using it.
    template <class T>
    std::shared_ptr<T> loaded() {
        auto l = loadInto<T>(engine(), "unit");
        frames(2);
        EXPECT_TRUE(l->ad);
        if (l->ad) recorder.watch(*l->ad);
        return l->ad;
    }
    // Owned by the scene; valid while that scene stays loaded.
    eng::SceneObject* gameButton = nullptr;
    Recorder recorder;
};

TEST_F(Cards, AnInterstitialCoversTheScreenUntilItsCloseButtonIsPressed) {
    auto ad = loaded<eng::InterstitialAd>();
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->canShowAd());
    tap(*gameButton);
    EXPECT_EQ(probe("/Game").calls, Lines{"Ping()"}) << "the game's button works before";

    ad->show();
    // Showing uses the ad up at once, before a frame has run.
    EXPECT_FALSE(ad->canShowAd());
    ASSERT_TRUE(ads().fullScreenAdShowing());
    eng::SceneObject* card = ads().fullScreenCard();
    ASSERT_NE(card, nullptr);
    // The card must outlive a change of scene and draw above the game's own canvases.
    EXPECT_TRUE(card->persistent());
    EXPECT_GT(card->getComponent<eng::Canvas>()->sortOrder, 100);
    frames(1);
    EXPECT_EQ(recorder.lines, (Lines{"opened", "impression", "paid 1000 USD"}));

    // Covered: the game's button gets nothing, and the card's own body is the ad.
    tap(*gameButton);
    EXPECT_EQ(probe("/Game").calls, Lines{"Ping()"});
    // The tap itself takes one frame; this one lets its event reach the recorder.
    frames(1);
    EXPECT_EQ(recorder.lines.back(), "clicked");
    tapAt(5, 715);  // the backdrop in a corner: nothing
    frames(1);
    // Still opened, impression, paid and clicked: the backdrop press added nothing.
    EXPECT_EQ(recorder.lines.size(), 4u);

    // closeCard() insists that the button is visible. Only a few frames have run, far short of the
    // default countdown of 5 s, so an interstitial's button must not wait for it.
    closeCard();
    EXPECT_FALSE(ads().fullScreenAdShowing());
    EXPECT_EQ(ads().fullScreenCard(), nullptr);
    frames(1);
    EXPECT_EQ(recorder.lines.back(), "closed");
    tap(*gameButton);
    EXPECT_EQ(probe("/Game").calls, (Lines{"Ping()", "Ping()"})) << "uncovered again";

    // A second show of a used ad is reported as a failure event, not as a crash or a silent no-op.
    ad->show();
    frames(1);
    EXPECT_EQ(recorder.lines.back(), fmt::format("failed {}", int(eng::kAdErrorAlreadyShown)));
}

TEST_F(Cards, ARewardedAdClosesAfterItsCountdownAndRewardsBeforeTheClosedEvent) {
    ads().applySettings("countdown=3", nullptr);
    eng::AdOutcome o;
    // The type comes first and the amount second; the recorder prints them the other way round, as
    // "2.5 coins".
    o.reward = {"coins", 2.5};
    ads().script()->add(AdKind::Rewarded, o);
    auto ad = loaded<eng::RewardedAd>();
    ASSERT_TRUE(ad);
    ad->show([this](const eng::Reward& r) {
        recorder.lines.push_back(fmt::format("reward {} {}", r.amount, r.type));
    });
    frames(1);
    eng::SceneObject* close = ads().closeButton();
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(engine().ui().shown(*close)) << "hidden during the countdown";
    // The hidden button still has a rect, which lets the test press the exact spot where it will
    // appear.
    auto rect = engine().ui().screenRect(*close);
    ASSERT_TRUE(rect);
    tapAt(rect->x + rect->w / 2, rect->y + rect->h / 2);
    EXPECT_TRUE(ads().fullScreenAdShowing()) << "a press where it will be does nothing";
    // Pointers to members let one loop try both keys, each on a frame of its own.
    for (bool eng::InputFrame::*key : {&eng::InputFrame::confirm, &eng::InputFrame::back}) {
        backend().pendingInput().*key = true;
        frames(1);
        EXPECT_TRUE(ads().fullScreenAdShowing()) << "nor do the keys";
    }

    // Frames have already run since show(), so three more seconds are sure to take the card past
    // its countdown.
    runSeconds(3.0);
    backend().pendingInput().back = true;  // Esc closes it once the button shows
    frames(1);
    EXPECT_FALSE(ads().fullScreenAdShowing());
    frames(1);
    EXPECT_EQ(recorder.lines,
              (Lines{"opened", "impression", "paid 1000 USD", "reward 2.5 coins", "closed"}));
}

TEST_F(Cards, ARewardedAdThatGrantsNothingOnlyCloses) {
    // Without a countdown the close button is visible after one frame, as closeCard() requires.
    ads().applySettings("countdown=0", nullptr);
    eng::AdOutcome o;
    o.earnsReward = false;
    ads().script()->add(AdKind::Rewarded, o);
    auto ad = loaded<eng::RewardedAd>();
    ASSERT_TRUE(ad);
    ad->show([this](const eng::Reward&) { recorder.lines.push_back("reward"); });
    frames(1);
    closeCard();
    frames(1);
    EXPECT_EQ(recorder.lines.back(), "closed");
    // The last line being "closed" doesn't rule out a reward before it, so the whole list is
    // searched.
    EXPECT_EQ(std::count(recorder.lines.begin(), recorder.lines.end(), "reward"), 0);
}

TEST_F(Cards, ShowFailuresAreEventsAndOneCardAtATime) {
    // This ad loads normally and fails only when shown. The outcome goes to the next interstitial
    // request, so the broken ad must be loaded before the second one.
    eng::AdOutcome broken;
    broken.showError = eng::AdError{eng::kAdErrorShowFailed, "eng.ads", "Renderer lost."};
    ads().script()->add(AdKind::Interstitial, broken);
    auto bad = loaded<eng::InterstitialAd>();
    auto first = loaded<eng::AppOpenAd>();
    auto second = loaded<eng::InterstitialAd>();
    ASSERT_TRUE(bad && first && second);
    bad->show();
    frames(1);
    EXPECT_FALSE(ads().fullScreenAdShowing());
    EXPECT_EQ(recorder.lines, Lines{"failed 7"});

    first->show();
    // The first card is still up, so this show is refused with code 6. A refusal doesn't use the
    // ad up, unlike a show that succeeds.
    second->show();
    frames(1);
    EXPECT_EQ(recorder.lines,
              (Lines{"failed 7", "opened", "impression", "paid 1000 USD", "failed 6"}));
    EXPECT_TRUE(second->canShowAd()) << "the refused ad can still be shown later";

    // Destroyed while on screen: the card stays until closed, and the close still arrives.
    first->destroy();
    EXPECT_TRUE(ads().fullScreenAdShowing());
    closeCard();
    frames(1);
    EXPECT_EQ(recorder.lines.back(), "closed");
    // Destroying an ad that was never shown makes it unshowable.
    second->destroy();
    EXPECT_FALSE(second->canShowAd());
}

// ---- banner ---------------------------------------------------------------------------------

TEST_F(Cards, TheBannerIsAStripAtTheTopCentreWhileLoadedAndShown) {
    auto banner = eng::BannerView::create(ads(), "b", eng::AdSize::banner(), eng::AdPosition::Top);
    Lines events;
    banner->onBannerAdLoaded.add([&] { events.push_back("loaded"); });
    banner->onAdImpressionRecorded.add([&] { events.push_back("impression"); });
    banner->onAdPaid.add([&](const eng::AdValue&) { events.push_back("paid"); });
    banner->onAdClicked.add([&] { events.push_back("clicked"); });
    // There is no response info until a load has filled.
    EXPECT_EQ(banner->getResponseInfo(), nullptr);
    banner->loadAd({});
    frames(2);
    EXPECT_EQ(events, (Lines{"loaded", "impression", "paid"}));
    ASSERT_NE(banner->getResponseInfo(), nullptr);
    EXPECT_EQ(banner->getResponseInfo()->adUnitId, "b");

    ASSERT_NE(banner->strip(), nullptr);
    auto r = engine().ui().screenRect(*banner->strip());
    ASSERT_TRUE(r);
    // Centred on the 1280-pixel screen: (1280 - 320) / 2 = 480.
    EXPECT_FLOAT_EQ(r->x, 480);
    EXPECT_FLOAT_EQ(r->y, 0);
    EXPECT_FLOAT_EQ(r->w, 320);
    EXPECT_FLOAT_EQ(r->h, 50);
    tap(*banner->strip());
    frames(1);
    EXPECT_EQ(events.back(), "clicked");

    banner->hide();
    // While hidden, strip() gives null, though the loaded ad is kept: show() brings it back
    // without another load.
    EXPECT_EQ(banner->strip(), nullptr);
    banner->show();
    EXPECT_NE(banner->strip(), nullptr);
    frames(1);
    // The four are loaded, impression, paid and clicked; hiding and showing again must not count
    // as a new impression.
    EXPECT_EQ(events.size(), 4u) << "one impression per load";

    banner->destroy();
    EXPECT_EQ(banner->strip(), nullptr);
    // strip() is null straight after destroy(), but the scene gets one frame to drop the object
    // before the lookup by name.
    frames(1);
    EXPECT_EQ(engine().persistentScene().findByName("AdsBanner"), nullptr);
}

TEST_F(Cards, ABannerDestroyedBeforeItsAnswerStaysEmpty) {
    // Half a second of latency leaves time to destroy the banner while its answer is still on the
    // way.
    ads().script()->add(AdKind::Banner, AdOutcome::fill(0.5));
    auto banner = eng::BannerView::create(ads(), "b", eng::AdSize::banner(), eng::AdPosition::Top);
    bool loaded = false;
    banner->onBannerAdLoaded.add([&] { loaded = true; });
    banner->loadAd({});
    banner->destroy();
    // Runs past the moment the answer was due, so a late callback or a leftover strip would show
    // up.
    runSeconds(1);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(engine().persistentScene().findByName("AdsBanner"), nullptr);

    // Dropping the last handle takes the strip away too.
    auto other =
        eng::BannerView::create(ads(), "b", eng::AdSize::banner(), eng::AdPosition::Bottom);
    other->loadAd({});
    // The script's one banner outcome is spent, so this request fills without latency.
    frames(2);
    ASSERT_NE(other->strip(), nullptr);
    other.reset();
    frames(1);
    EXPECT_EQ(engine().persistentScene().findByName("AdsBanner"), nullptr);
}

// ---- start-up and app state -----------------------------------------------------------------

TEST_F(AdsTest, InitializeCompletesOnTheMainThreadAtAFrameBoundary) {
    ads().setRaiseAdEventsOnMainThread(true);
    ads().setIosAppPauseOnBackground(true);
    ads().setRequestConfiguration({{eng::RequestConfiguration::kSimulatorId}});
    std::optional<eng::InitializationStatus> status;
    ads().initialize([&](const eng::InitializationStatus& s) { status = s; });
    // The callback must not run inside initialize() itself; it comes with a later frame.
    EXPECT_FALSE(status);
    frames(2);
    ASSERT_TRUE(status);
    // Asserted because the next line dereferences the first adapter.
    ASSERT_EQ(status->adapters.size(), 1u);
    EXPECT_EQ(status->adapters.begin()->second.state, eng::AdapterStatus::State::Ready);
    EXPECT_TRUE(ads().initialized());
}

TEST_F(AdsTest, TheNotifierReportsBackgroundAndForeground) {
    std::vector<std::string> states;
    // add() returns the id that remove() needs further down to detach this handler.
    int id = ads().appStateNotifier().appStateChanged.add(
        [&](const eng::AppState& s) { states.push_back(eng::appStateName(s)); });
    backend().pendingInput().toBackground = true;
    frames(2);
    EXPECT_EQ(ads().appStateNotifier().state(), eng::AppState::Background);
    backend().pendingInput().toForeground = true;
    frames(2);
    EXPECT_EQ(states, (Lines{"Background", "Foreground"}));
    ads().appStateNotifier().appStateChanged.remove(id);
    backend().pendingInput().toBackground = true;
    frames(2);
    // After removal another move to the background adds no third entry.
    EXPECT_EQ(states.size(), 2u);
}

}  // namespace
}  // namespace adstest
