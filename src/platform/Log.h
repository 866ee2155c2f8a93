#pragma once
// Logging through spdlog: debug and error lines to the console and to log.txt in the data
// folder. Tests attach a capture to read the exact lines.
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct LogLine {
    spdlog::level::level_enum level;
    std::string text;
};

// Keeps every line written while attached.
class LogCapture : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<LogLine> lines() const;
    std::vector<std::string> errors() const;
    std::vector<std::string> debugs() const;
    void clear();

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

  private:
    mutable std::mutex linesMutex_;
    std::vector<LogLine> lines_;
};

class Log {
  public:
    // console: also print to stderr. file: empty for none.
    Log(bool console, const std::filesystem::path& file);
    ~Log();

    template <class... A>
    void debug(spdlog::format_string_t<A...> f, A&&... a) {
        logger_->debug(f, std::forward<A>(a)...);
    }
    template <class... A>
    void info(spdlog::format_string_t<A...> f, A&&... a) {
        logger_->info(f, std::forward<A>(a)...);
    }
    template <class... A>
    void error(spdlog::format_string_t<A...> f, A&&... a) {
        logger_->error(f, std::forward<A>(a)...);
    }
    void debugLine(const std::string& s) { logger_->debug("{}", s); }
    void errorLine(const std::string& s) { logger_->error("{}", s); }

    void line(spdlog::level::level_enum level, const std::string& s) {
        logger_->log(level, "{}", s);
    }
    // Makes this log the one that code without an engine at hand writes to (spdlog's own
    // calls, such as the window's media errors), instead of stdout.
    void makeDefault() { spdlog::set_default_logger(logger_); }

    std::shared_ptr<LogCapture> capture();  // attaches a new capture
    void flush() { logger_->flush(); }

  private:
    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace eng
