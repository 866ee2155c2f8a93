#include "platform/sdk/Analytics.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/MainThreadQueue.h"

namespace eng {

const char* dependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

AnalyticsSdk::AnalyticsSdk(std::filesystem::path dataDir, MainThreadQueue& mainThread)
    : dataDir_(std::move(dataDir)), mainThread_(mainThread) {}

AnalyticsSdk::~AnalyticsSdk() {
    for (auto& f : checks_) f.wait();
}

void AnalyticsSdk::checkAndFixDependencies(std::function<void(DependencyStatus)> then) {
    bool forced = hasForced_;
    DependencyStatus forcedStatus = forced_;
    std::filesystem::path dir = dataDir_;
    MainThreadQueue* queue = &mainThread_;
    checks_.push_back(std::async(std::launch::async, [=, then = std::move(then)] {
        DependencyStatus s = forcedStatus;
        if (!forced) {
            // What the events need is a folder to write them to.
            std::error_code ec;
            auto st = std::filesystem::status(dir, ec);
            s = !ec && std::filesystem::is_directory(st) ? DependencyStatus::Available
                                                         : DependencyStatus::UnavailableMissing;
        }
        queue->post([then, s] { then(s); });
    }));
}

AnalyticsApp& AnalyticsSdk::defaultInstance() {
    if (!app_) app_ = std::make_unique<AnalyticsApp>("[DEFAULT]");
    return *app_;
}

void AnalyticsSdk::logEvent(const std::string& name) {
    logged_.push_back(name);
    if (dataDir_.empty()) return;
    double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::json line = {{"time", now}, {"event", name}};
    std::string text = line.dump() + "\n";
    if (FILE* f = std::fopen((dataDir_ / "analytics.jsonl").string().c_str(), "ab")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

}  // namespace eng
