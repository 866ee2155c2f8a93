/*
 * Coroutine whose second wait starts right after the show call, so `then` runs whether or not an
 * ad appeared.
 */
#include "monetisation/AdBreak.h"

#include "monetisation/AdsIdzcalling.h"

namespace fd {

eng::Sequence adBreak(std::function<void()> then, std::function<void()> beforeAd) {
    co_await eng::wait(1.0f);
    if (beforeAd) beforeAd();
    if (AdsIdzcalling::instance) AdsIdzcalling::instance->ShowInterstitialAd();
    co_await eng::wait(1.0f);
    if (then) then();
}

}  // namespace fd
