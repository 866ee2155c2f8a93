/*
 * Reports whether analytics can run here and appends events as JSON lines to a file in the data
 * folder. The dependency check looks for that folder, on a worker thread unless the SDK is
 * deterministic, and hands its answer to the main-thread queue. Logging happens on the calling
 * thread: the name is kept in memory first, then a line is written, and failed writes cost at most
 * one log message per SDK object.
 */
#include "platform/sdk/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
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

AnalyticsSdk::AnalyticsSdk(std::filesystem::path dataDir, MainThreadQueue& mainThread, Log* log)
    : dataDir_(std::move(dataDir)), mainThread_(mainThread), log_(log) {}

AnalyticsSdk::~AnalyticsSdk() {
    // A running check still uses the queue through a plain pointer, so the queue must outlive this
    // wait.
    for (auto& f : checks_) f.wait();
}

void AnalyticsSdk::checkAndFixDependencies(std::function<void(DependencyStatus)> then) {
    // The check works on copies taken here, so the worker does not read members that the caller's
    // thread may be changing.
    bool forced = hasForced_;
    DependencyStatus forcedStatus = forced_;
    std::filesystem::path dir = dataDir_;
    MainThreadQueue* queue = &mainThread_;
    auto check = [=, then = std::move(then)] {
        DependencyStatus s = forcedStatus;
        if (!forced) {
            // What the events need is a folder to write them to.
            std::error_code ec;
            auto st = std::filesystem::status(dir, ec);
            s = !ec && std::filesystem::is_directory(st) ? DependencyStatus::Available
                                                         : DependencyStatus::UnavailableMissing;
        }
        // The answer is posted in both modes, so the callback is not called directly even when the
        // check runs inline.
        queue->post([then, s] { then(s); });
    };
    if (deterministic_)
        check();
    else
        checks_.push_back(std::async(std::launch::async, std::move(check)));
}

AnalyticsApp& AnalyticsSdk::defaultInstance() {
    if (!app_) app_ = std::make_unique<AnalyticsApp>("[DEFAULT]");
    return *app_;
}

void AnalyticsSdk::logEvent(const std::string& name) {
    logged_.push_back(name);
    // With no data folder the event stays in memory only, which is not reported as an error.
    if (dataDir_.empty()) return;
    double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::json line = {{"time", now}, {"event", name}};
    std::string text = line.dump() + "\n";
    std::string why = appendLine(dataDir_ / "analytics.jsonl", text);
    // Once per run: a broken events file must not flood the log with one line per event.
    if (!why.empty() && log_ && !reported_) {
        reported_ = true;
        log_->error("analytics events not written to {}: {}",
                    (dataDir_ / "analytics.jsonl").string(), why);
    }
}

std::string AnalyticsSdk::appendLine(const std::filesystem::path& file, const std::string& text) {
    // Non-blocking, so that a FIFO nobody reads is refused instead of waited on.
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                    0666);
    if (fd < 0) return errno == EISDIR ? "is a folder, not a file" : std::strerror(errno);
    // Stays empty when the whole line was written, which the caller takes as success.
    std::string why;
    // A FIFO with a reader, or a device, can open without error, so the kind is checked on the
    // open descriptor before a byte is written.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "is not a regular file";
    } else if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        why = errno ? std::strerror(errno) : "short write";
    }
    ::close(fd);
    return why;
}

}  // namespace eng
