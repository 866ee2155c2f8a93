#pragma once
// Values that travel between the ads SDK and the game: requests, errors, response
// information, paid values, rewards, sizes and events.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace eng {

enum class AdKind { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };
inline constexpr int kAdKinds = 4;
const char* adKindName(AdKind kind);  // "banner", "interstitial", "rewarded", "app open"

// Every request the game makes is a fresh one; keywords and extras exist for parity with
// networks that use them and are ignored by the local SDK.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// Error codes of loads and shows.
enum AdErrorCode : int {
    kAdErrorInternal = 0,
    kAdErrorInvalidRequest = 1,
    kAdErrorNetwork = 2,  // also what "--ads off" answers
    kAdErrorNoFill = 3,
    kAdErrorAlreadyShown = 4,
    kAdErrorDestroyed = 5,
    kAdErrorAnotherAdShowing = 6,
    kAdErrorShowFailed = 7,
};

struct AdError {
    int code = kAdErrorInternal;
    std::string domain = "eng.ads";
    std::string message;
    // One JSON line: {"Code":3,"Domain":"eng.ads","Message":"No fill."}
    std::string toString() const;
};

struct LoadAdError : AdError {};

struct ResponseInfo {
    std::string responseId;
    std::string adapterClassName;
    std::string adUnitId;
    // One JSON line with the three values.
    std::string toString() const;
};

// What an impression earned, as the network reports it.
struct AdValue {
    enum class Precision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    int64_t value = 0;  // micros of the currency
    std::string currencyCode = "USD";
    Precision precision = Precision::Estimated;
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// In canvas units of the 1280x720 reference screen.
struct AdSize {
    int width = 320, height = 50;
    static constexpr AdSize banner() { return {320, 50}; }
    static constexpr AdSize largeBanner() { return {320, 100}; }
    static constexpr AdSize mediumRectangle() { return {300, 250}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AppState { Background = 0, Foreground = 1 };
const char* appStateName(AppState state);  // "Background", "Foreground"

struct AdapterStatus {
    enum class State { NotReady = 0, Ready = 1 };
    State state = State::Ready;
    std::string description;
    int latencyMillis = 0;
};

struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;  // by adapter class name
};

struct RequestConfiguration {
    static constexpr const char* kSimulatorId = "SIMULATOR";
    std::vector<std::string> testDeviceIds;
};

// A list of handlers. Handlers added or removed while it fires take effect next time.
template <class... A>
class AdEvent {
  public:
    using Handler = std::function<void(const A&...)>;

    // Returns an id for remove().
    int add(Handler h) {
        handlers_.emplace_back(++lastId_, std::move(h));
        return lastId_;
    }
    void remove(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    void clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

    // Raised by the SDK; tests may raise events themselves.
    void fire(const A&... args) const {
        auto copy = handlers_;
        for (auto& [id, h] : copy)
            if (h) h(args...);
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

}  // namespace eng
