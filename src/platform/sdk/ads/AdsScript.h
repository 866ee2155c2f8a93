#pragma once
// How the local SDK answers a request. Normally a seeded random draw against the fill rate
// decides; a test gives the SDK an AdsScript instead, a queue of outcomes per ad kind.
#include <array>
#include <deque>
#include <optional>
#include <string>

#include "platform/sdk/ads/AdTypes.h"

namespace eng {

struct AdOutcome {
    enum class Result {
        Fill,    // the load callback gets an ad
        NoFill,  // ... gets `error`
        Empty,   // ... gets neither (a broken network adapter)
    };
    Result result = Result::Fill;
    double latency = 0;  // seconds of unscaled time until the answer
    LoadAdError error{{kAdErrorNoFill, "eng.ads", "No fill."}};

    // For a filled ad:
    bool showable = true;              // what canShowAd() says
    std::optional<AdError> showError;  // show() fails with this instead of opening
    bool earnsReward = true;           // rewarded: closing after the countdown rewards
    Reward reward;
    AdValue value{1000, "USD", AdValue::Precision::Estimated};
    bool withResponseInfo = true;

    static AdOutcome fill(double latency = 0) {
        AdOutcome o;
        o.latency = latency;
        return o;
    }
    static AdOutcome noFill(int code = kAdErrorNoFill, std::string message = "No fill.",
                            double latency = 0) {
        AdOutcome o;
        o.result = Result::NoFill;
        o.latency = latency;
        o.error.code = code;
        o.error.message = std::move(message);
        return o;
    }
    static AdOutcome empty(double latency = 0) {
        AdOutcome o;
        o.result = Result::Empty;
        o.latency = latency;
        return o;
    }
};

class AdsScript {
  public:
    // Queues the answer to a later request of that kind, in order.
    AdsScript& add(AdKind kind, AdOutcome outcome) {
        queues_[static_cast<int>(kind)].push_back(std::move(outcome));
        return *this;
    }
    // The next queued outcome, or `otherwise` once the queue is empty.
    AdOutcome take(AdKind kind) {
        auto& q = queues_[static_cast<int>(kind)];
        if (q.empty()) return otherwise;
        AdOutcome o = std::move(q.front());
        q.pop_front();
        return o;
    }
    size_t pending(AdKind kind) const { return queues_[static_cast<int>(kind)].size(); }

    AdOutcome otherwise = AdOutcome::fill();

  private:
    std::array<std::deque<AdOutcome>, kAdKinds> queues_;
};

}  // namespace eng
