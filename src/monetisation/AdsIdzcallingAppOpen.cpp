// The ad manager's app-open ads: three slots with their own ad units, one shared expiry, and
// an ad shown when the app comes back to the foreground.
#include <fmt/format.h>

#include "monetisation/AdsIdzcalling.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace fd {

namespace {

// Handlers run later, from the SDK; the manager may be gone by then.
using eng::whileAlive;

}  // namespace

// Returns the handle by reference, so callers can fill or reset the slot itself. Any number other
// than 1 or 2 selects the third slot, so callers must keep to 1..3.
std::shared_ptr<eng::AppOpenAd>& AdsIdzcalling::appOpenSlot(int slot) {
    return slot == 1 ? _appOpenAd_1 : slot == 2 ? _appOpenAd_2 : _appOpenAd_3;
}

// Maps numbers as appOpenSlot does and gives null for an empty slot.
const eng::AppOpenAd* AdsIdzcalling::appOpenAd(int slot) const {
    return slot == 1 ? _appOpenAd_1.get() : slot == 2 ? _appOpenAd_2.get() : _appOpenAd_3.get();
}

void AdsIdzcalling::RequestAppOpen_1() {
    requestAppOpen(1);
}
void AdsIdzcalling::RequestAppOpen_2() {
    requestAppOpen(2);
}
void AdsIdzcalling::RequestAppOpen_3() {
    requestAppOpen(3);
}
// The name without a number belongs to slot 1.
void AdsIdzcalling::DestroyAd() {
    destroyAppOpen(1);
}
void AdsIdzcalling::DestroyAd_2() {
    destroyAppOpen(2);
}
void AdsIdzcalling::DestroyAd_3() {
    destroyAppOpen(3);
}

void AdsIdzcalling::requestAppOpen(int slot) {
    if (appOpenSlot(slot)) destroyAppOpen(slot);
    // The third slot's line has no number; players' logs have always read so.
    debug(slot == 3 ? "Loading app open ad." : fmt::format("Loading app open ad {}.", slot));
    const std::string& unit = slot == 1 ? Appopen1Id : slot == 2 ? Appopen2Id : Appopen3Id;
    eng::AdRequest request;
    // The slot number is captured by value because the load can finish after this method has
    // returned.
    eng::AppOpenAd::load(
        _ads, unit, request,
        whileAlive(this, [slot](AdsIdzcalling& m, const std::shared_ptr<eng::AppOpenAd>& ad,
                                const std::optional<eng::LoadAdError>& e) {
            // On failure the slot and the shared expiry both stay as they are.
            if (e) {
                m.error("App open ad failed to load an ad with error : " + e->toString());
                return;
            }
            if (!ad) {
                m.error(
                    "Unexpected error: App open ad load event fired with  null ad and null "
                    "error.");
                return;
            }
            const eng::ResponseInfo* info = ad->getResponseInfo();
            m.debug("App open ad loaded with response : " + (info ? info->toString() : ""));
            m.appOpenSlot(slot) = ad;
            // One expiry for all slots: the last load's.
            m._expireTime = m._ads.localTime() + m.TIMEOUT;
            // The three methods differ only in the number they pass on to registerAppOpenHandlers,
            // which decides the slot that is reloaded after closing.
            if (slot == 1) m.RegisterEventHandlers_1(*ad);
            if (slot == 2) m.RegisterEventHandlers_2(*ad);
            if (slot == 3) m.RegisterEventHandlers_3(*ad);
        }));
}

void AdsIdzcalling::destroyAppOpen(int slot) {
    // A reference, so the reset below empties the slot and not a local copy.
    std::shared_ptr<eng::AppOpenAd>& ad = appOpenSlot(slot);
    if (!ad) return;
    debug("Destroying app open ad.");
    ad->destroy();
    ad.reset();
}

// Tries slots 1, 2 and 3 in that order and shows at most one ad.
void AdsIdzcalling::ShowAd() {
    const auto now = _ads.localTime();
    for (int slot = 1; slot <= 3; ++slot) {
        const std::shared_ptr<eng::AppOpenAd>& ad = appOpenSlot(slot);
        // The limit itself counts as expired: if the last load was at 10:00, _expireTime is 14:00,
        // so an ad can be shown at 13:59 but not at 14:00.
        if (ad && ad->canShowAd() && now < _expireTime) {
            debug("Showing app open ad.");
            ad->show();
            return;
        }
    }
    // Only reports; unlike ShowInterstitialAd, it starts no load.
    error("App open ad is not ready yet.");
}

// Covers the first slot only; nothing is logged while that slot is empty.
void AdsIdzcalling::LogResponseInfoa() {
    if (!_appOpenAd_1) return;
    const eng::ResponseInfo* info = _appOpenAd_1->getResponseInfo();
    debug(info ? info->toString() : "");
}

void AdsIdzcalling::OnAppStateChanged(eng::AppState state) {
    debug(std::string("App State changed to : ") + eng::appStateName(state));
    // Other states are logged and have no further effect.
    if (state == eng::AppState::Foreground) ShowAd();
}

void AdsIdzcalling::RegisterEventHandlers_1(eng::AppOpenAd& ad) {
    registerAppOpenHandlers(ad, 1);
}
void AdsIdzcalling::RegisterEventHandlers_2(eng::AppOpenAd& ad) {
    registerAppOpenHandlers(ad, 2);
}
void AdsIdzcalling::RegisterEventHandlers_3(eng::AppOpenAd& ad) {
    registerAppOpenHandlers(ad, 3);
}

// The slot number matters only to the closed handler; the other events log the same text for all
// three slots.
void AdsIdzcalling::registerAppOpenHandlers(eng::AppOpenAd& ad, int slot) {
    ad.onAdPaid.add(whileAlive(this, [](AdsIdzcalling& m, const eng::AdValue& v) {
        m.debug(fmt::format("App open ad paid {} {}.", v.value, v.currencyCode));
    }));
    ad.onAdImpressionRecorded.add(
        whileAlive(this, [](AdsIdzcalling& m) { m.debug("App open ad recorded an impression."); }));
    ad.onAdClicked.add(
        whileAlive(this, [](AdsIdzcalling& m) { m.debug("App open ad was clicked."); }));
    // Hides the banner and shows Loading while the ad is open; the closed handler reverses both.
    // Without a banner view or a Loading object, that step is skipped.
    ad.onAdFullScreenContentOpened.add(whileAlive(this, [](AdsIdzcalling& m) {
        m.debug("App open ad full screen content opened.");
        m.HideBannerAd();
        if (m.Loading) m.Loading->setActive(true);
    }));
    ad.onAdFullScreenContentClosed.add(whileAlive(this, [slot](AdsIdzcalling& m) {
        m.debug("App open ad full screen content closed.");
        m.ShowBannerAd();
        if (m.Loading) m.Loading->setActive(false);
        // Refills the slot this ad came from, leaving the other two untouched.
        m.requestAppOpen(slot);
    }));
    // Leaves the banner and Loading alone, since only the opened and closed handlers switch them.
    ad.onAdFullScreenContentFailed.add(
        whileAlive(this, [](AdsIdzcalling& m, const eng::AdError& e) {
            m.error("App open ad failed to open full screen content with error : " + e.toString());
        }));
}

}  // namespace fd
