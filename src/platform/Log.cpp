/*
 * Sends log lines through one spdlog logger to the console, a file and any captures added later.
 * The constructor picks the sinks, and each sink's level then decides which lines it takes. A
 * capture is a sink that stores lines in a LogCapture shared with the caller, where a mutex guards
 * them and readers get copies.
 */
#include "platform/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace eng {

namespace {
// Hands spdlog's lines to a capture.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    explicit CaptureSink(std::shared_ptr<LogCapture> to) : to_(std::move(to)) {}

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is only a view that lasts for this call, so it is copied. It is the bare
        // message, without the time and level of the pattern.
        to_->add(msg.level, std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}

  private:
    std::shared_ptr<LogCapture> to_;
};
}  // namespace

void LogCapture::add(spdlog::level::level_enum level, std::string text) {
    std::lock_guard lock(linesMutex_);
    lines_.push_back({level, std::move(text)});
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(linesMutex_);
    return lines_;
}

static std::vector<std::string> ofLevel(const std::vector<LogLine>& all,
                                        spdlog::level::level_enum l) {
    std::vector<std::string> out;
    for (auto& line : all)
        if (line.level == l) out.push_back(line.text);
    return out;
}

std::vector<std::string> LogCapture::errors() const {
    // Matches the error level exactly, so critical lines are not included. The lock is held only
    // while lines() copies; the filtering works on that copy.
    return ofLevel(lines(), spdlog::level::err);
}
std::vector<std::string> LogCapture::debugs() const {
    return ofLevel(lines(), spdlog::level::debug);
}

void LogCapture::clear() {
    std::lock_guard lock(linesMutex_);
    lines_.clear();
}

Log::Log(bool console, const std::filesystem::path& file) {
    std::vector<spdlog::sink_ptr> sinks;
    if (console) {
        auto s = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        // Debug lines stay off the console but still reach the file.
        s->set_level(spdlog::level::info);
        sinks.push_back(s);
    }
    // Opening a FIFO for writing waits for a reader: only a regular file (or none) is opened.
    std::error_code ec;
    // The error-code form does not throw. A missing file reports not_found, which counts as usable
    // because the sink creates it.
    auto type = std::filesystem::status(file, ec).type();
    const bool usable = type == std::filesystem::file_type::regular ||
                        type == std::filesystem::file_type::not_found;
    if (!file.empty() && usable) {
        try {
            // The last argument truncates the file, so it holds only the lines since this Log was
            // made.
            auto s = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
            s->set_level(spdlog::level::debug);
            sinks.push_back(s);
        } catch (const spdlog::spdlog_ex&) {
            // An unwritable data folder must not stop the game; the console still logs.
        }
    }
    logger_ = std::make_shared<spdlog::logger>("fieldday", sinks.begin(), sinks.end());
    // The logger filters before its sinks do, so it must let through the lowest level any of them
    // wants.
    logger_->set_level(spdlog::level::debug);
    logger_->set_pattern("[%H:%M:%S.%e] %l: %v");
    // Flushes after every line from debug up, so the last lines before a crash are not left in a
    // buffer.
    logger_->flush_on(spdlog::level::debug);
    if (!file.empty() && !usable)
        logger_->error("log file {} is not a regular file; logging to the console only",
                       file.string());
}

Log::~Log() {
    logger_->flush();
}

void Log::debugLine(const std::string& s) {
    // The text goes in as an argument, not as the format, so braces in it are printed as they are.
    logger_->debug("{}", s);
}
void Log::infoLine(const std::string& s) {
    logger_->info("{}", s);
}
void Log::errorLine(const std::string& s) {
    logger_->error("{}", s);
}
void Log::line(spdlog::level::level_enum level, const std::string& s) {
    logger_->log(level, "{}", s);
}
void Log::makeDefault() {
    spdlog::set_default_logger(logger_);
}
void Log::flush() {
    logger_->flush();
}

std::shared_ptr<LogCapture> Log::capture() {
    auto c = std::make_shared<LogCapture>();
    auto sink = std::make_shared<CaptureSink>(c);
    sink->set_level(spdlog::level::debug);
    // The sink stays with the logger and shares ownership of the capture, so recording goes on
    // even if the caller drops its pointer.
    logger_->sinks().push_back(sink);
    return c;
}

}  // namespace eng
