#pragma once
// Logging through spdlog: debug and error lines to the console and to log.txt in the data
// folder. Tests attach a capture to read the exact lines. Lines are formatted here and
// handed to spdlog in Log.cpp, which keeps spdlog's headers out of every file that logs.
#include <fmt/core.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace spdlog {
class logger;
namespace level {
enum level_enum : int;  // spdlog/common.h
}
}  // namespace spdlog

namespace eng {

struct LogLine {
    spdlog::level::level_enum level;
    std::string text;
};

// Keeps every line written while attached.
class LogCapture {
  public:
    std::vector<LogLine> lines() const;
    std::vector<std::string> errors() const;
    std::vector<std::string> debugs() const;
    void clear();
    void add(spdlog::level::level_enum level, std::string text);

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
    void debug(fmt::format_string<A...> f, A&&... a) {
        debugLine(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void info(fmt::format_string<A...> f, A&&... a) {
        infoLine(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void error(fmt::format_string<A...> f, A&&... a) {
        errorLine(fmt::format(f, std::forward<A>(a)...));
    }
    void debugLine(const std::string& s);
    void infoLine(const std::string& s);
    void errorLine(const std::string& s);
    void line(spdlog::level::level_enum level, const std::string& s);
    // Makes this log the one that code without an engine at hand writes to (spdlog's own
    // calls, such as the window's media errors), instead of stdout.
    void makeDefault();

    std::shared_ptr<LogCapture> capture();  // attaches a new capture
    void flush();

  private:
    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace eng
