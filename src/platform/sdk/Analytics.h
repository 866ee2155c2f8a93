#pragma once
// The local analytics SDK. Events go to analytics.jsonl in the data folder, one JSON line
// each: {"time": <unix seconds>, "event": "<name>"}.
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Log;
class MainThreadQueue;

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* dependencyStatusName(DependencyStatus s);

class AnalyticsApp {
  public:
    explicit AnalyticsApp(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

  private:
    std::string name_;
};

class AnalyticsSdk {
  public:
    // A failure to write the events is told to `log` (if given) once.
    AnalyticsSdk(std::filesystem::path dataDir, MainThreadQueue& mainThread, Log* log = nullptr);
    ~AnalyticsSdk();

    // Starts the dependency check on a worker thread. `then` runs on the main thread.
    void checkAndFixDependencies(std::function<void(DependencyStatus)> then);
    // The app instance; created on first use.
    AnalyticsApp& defaultInstance();
    bool hasDefaultInstance() const { return app_ != nullptr; }

    // Appends one event line. Never reports a failure to the caller; the log hears of the
    // first one.
    void logEvent(const std::string& name);
    std::vector<std::string> eventsLogged() const { return logged_; }

    // Makes the next checks finish with this status (tests, --analytics).
    void forceStatus(DependencyStatus s) { forced_ = s, hasForced_ = true; }
    // The check runs at once and its answer comes at the start of the next frame, so that a
    // run with a fixed frame time repeats.
    void setDeterministic(bool on) { deterministic_ = on; }

  private:
    // Empty, or why the line was not written.
    static std::string appendLine(const std::filesystem::path& file, const std::string& text);

    std::filesystem::path dataDir_;
    MainThreadQueue& mainThread_;
    std::unique_ptr<AnalyticsApp> app_;
    std::vector<std::string> logged_;
    std::vector<std::future<void>> checks_;
    DependencyStatus forced_ = DependencyStatus::Available;
    bool deterministic_ = false;
    bool hasForced_ = false;
    Log* log_ = nullptr;
    bool reported_ = false;
};

}  // namespace eng
