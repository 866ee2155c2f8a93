#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string_view>

namespace eng {
namespace {

void setWhy(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

std::string errnoText(int err) {
    return std::strerror(err);
}

// Closes on every path out, so early returns cannot leak a descriptor.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Close and report: a failing close can be the first sign of a lost write.
    int close() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A name no other writer picks: two saves racing in one folder must not share a temp file.
// O_EXCL below makes a clash fail loudly instead of sharing. The writer's process id in the
// name lets a later start tell a crashed writer's leftovers from a live writer's file.
std::filesystem::path tempPathFor(const std::filesystem::path& target) {
    std::random_device rd;
    auto tag = fmt::format("{:08x}{:08x}", rd(), rd());
    auto name = fmt::format(".{}.{}.{}.tmp", target.filename().string(), ::getpid(), tag);
    return target.parent_path() / name;
}

// The process id in a name made by tempPathFor for a file called `file`, or 0.
pid_t writerOfTemp(std::string_view name, std::string_view file) {
    auto take = [&name](std::string_view part) {
        if (name.substr(0, part.size()) != part) return false;
        name.remove_prefix(part.size());
        return true;
    };
    auto digits = [&name](size_t min, size_t max, bool hex) {
        size_t n = 0;
        while (n < name.size() && n < max &&
               (hex ? std::isxdigit(static_cast<unsigned char>(name[n]))
                    : std::isdigit(static_cast<unsigned char>(name[n]))))
            ++n;
        std::string_view got = name.substr(0, n);
        name.remove_prefix(n);
        return n >= min ? got : std::string_view{};
    };
    if (!take(".") || !take(file) || !take(".")) return 0;
    std::string_view pid = digits(1, 10, false);
    if (pid.empty() || !take(".") || digits(16, 16, true).empty() || name != ".tmp") return 0;
    long long value = 0;
    std::from_chars(pid.data(), pid.data() + pid.size(), value);
    return value > 0 && value <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(value) : 0;
}

bool processRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// When `pid` started, in seconds since the epoch, from /proc; nothing where it cannot be told.
std::optional<double> processStartTime(pid_t pid) {
    // /proc files report a size of 0: read them to their end.
    auto readProc = [](const std::string& path) -> std::string {
        std::string out;
        Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0) return out;
        char buf[4096];
        for (ssize_t n; (n = ::read(fd.get(), buf, sizeof buf)) > 0;) out.append(buf, n);
        return out;
    };
    const std::string stat = readProc(fmt::format("/proc/{}/stat", pid));
    // The command name may hold spaces and parentheses: the fields start after the last ')'.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::string_view rest(stat);
    rest.remove_prefix(close + 1);
    // Field 22 of the line is the start time; the first after ')' is field 3.
    unsigned long long ticks = 0;
    bool found = false;
    for (int field = 3; field <= 22 && !rest.empty(); ++field) {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        size_t end = rest.find(' ');
        std::string_view value = rest.substr(0, end);
        if (field == 22) {
            found =
                std::from_chars(value.data(), value.data() + value.size(), ticks).ec == std::errc();
            break;
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    const std::string boot = readProc("/proc/stat");
    size_t at = boot.find("\nbtime ");
    long hz = ::sysconf(_SC_CLK_TCK);
    if (!found || at == std::string::npos || hz <= 0) return std::nullopt;
    unsigned long long btime = 0;
    const char* b = boot.data() + at + 7;
    if (std::from_chars(b, boot.data() + boot.size(), btime).ec != std::errc()) return std::nullopt;
    return static_cast<double>(btime) + static_cast<double>(ticks) / static_cast<double>(hz);
}

// Whether the temporary at `file` may still be written by `pid`: the process runs and is not
// a later process that got a dead writer's id (one that started after the file was last
// written cannot be its writer).
bool writerMayLive(pid_t pid, const struct stat& file) {
    if (!processRuns(pid)) return false;
    auto started = processStartTime(pid);
    if (!started) return true;
    const double written =
        static_cast<double>(file.st_mtim.tv_sec) + static_cast<double>(file.st_mtim.tv_nsec) * 1e-9;
    // The boot time has whole seconds only: a margin keeps a live writer's file safe.
    constexpr double kMargin = 2.0;
    return *started <= written + kMargin;
}

FileStamp stampOf(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
            static_cast<uint64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec),
            static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace

std::optional<FileStamp> fileStamp(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return stampOf(st);
}

bool resolveLinks(const std::filesystem::path& file, std::filesystem::path* out, std::string* why) {
    // The kernel's own limit on links followed in one path.
    constexpr int kMaxLinks = 40;
    std::filesystem::path at = file;
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code ec;
        auto st = std::filesystem::symlink_status(at, ec);
        if (st.type() != std::filesystem::file_type::symlink) {
            *out = at;
            return true;
        }
        auto to = std::filesystem::read_symlink(at, ec);
        if (ec) {
            setWhy(why, fmt::format("{}: cannot read the link: {}", at.string(), ec.message()));
            return false;
        }
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    setWhy(why, fmt::format("{}: too many levels of symbolic links", file.string()));
    return false;
}

std::vector<std::filesystem::path> removeStaleTemporaries(const std::filesystem::path& target) {
    std::vector<std::filesystem::path> removed;
    std::filesystem::path real;
    if (!resolveLinks(target, &real, nullptr) || real.filename().empty()) return removed;
    std::filesystem::path folder = real.parent_path();
    if (folder.empty()) folder = ".";
    const std::string file = real.filename().string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        pid_t writer = writerOfTemp(name, file);
        if (writer == 0 || writer == ::getpid()) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (writerMayLive(writer, st)) continue;
        if (::unlink(it->path().c_str()) == 0) removed.push_back(it->path());
    }
    return removed;
}

bool writeFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                     std::string* why, FileStamp* written) {
    if (file.filename().empty()) {
        setWhy(why, fmt::format("{}: not a file path", file.string()));
        return false;
    }
    // Through a link, the file it names is replaced and the link stays.
    std::filesystem::path target;
    if (!resolveLinks(file, &target, why)) return false;
    // What the reader refuses is not replaced either: a FIFO or a device node at the target
    // (a root-run tool once replaced /dev/null) stays what it is.
    if (struct stat st{}; ::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        setWhy(why, fmt::format(
                        "cannot save {}: {}", target.string(),
                        S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file"));
        return false;
    }
    std::filesystem::path temp;
    int raw = -1;
    for (int attempt = 0; attempt < 8 && raw < 0; ++attempt) {
        temp = tempPathFor(target);
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST) break;
    }
    if (raw < 0) {
        setWhy(why, fmt::format("cannot create a temporary file next to {}: {}", target.string(),
                                errnoText(errno)));
        return false;
    }
    Fd fd(raw);

    auto abandon = [&](std::string_view step) {
        int err = errno;
        if (fd.get() >= 0) fd.close();
        ::unlink(temp.c_str());
        setWhy(why,
               fmt::format("cannot save {}: {} failed: {}", target.string(), step, errnoText(err)));
        return false;
    };

    if (!writeAll(fd.get(), bytes)) return abandon("write");
    if (::fsync(fd.get()) != 0) return abandon("sync");
    // Taken from the open file, so that nothing done to the path meanwhile is mistaken for it;
    // the rename keeps the file and its time of change.
    struct stat st {};
    if (written && ::fstat(fd.get(), &st) != 0) return abandon("stat");
    if (fd.close() != 0) return abandon("close");
    if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("rename");

    // The rename is only durable once the folder entry is on disk. The new content is in place
    // either way, so a folder that cannot be synced (some file systems refuse) is not an error.
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (written) *written = stampOf(st);
    return true;
}

std::optional<std::vector<uint8_t>> readFileBounded(const std::filesystem::path& file,
                                                    size_t maxBytes, std::string* why) {
    auto notRegular = [why](const struct stat& st) {
        setWhy(why, S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file");
        return std::nullopt;
    };
    // Opening a FIFO for reading waits for a writer, and a device may do anything on open:
    // look first, and open without blocking in case it changed in between.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        setWhy(why, errnoText(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) return notRegular(st);
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        setWhy(why, errnoText(errno));
        return std::nullopt;
    }
    if (::fstat(fd.get(), &st) != 0) {
        setWhy(why, errnoText(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) return notRegular(st);
    auto tooBig = [&](uint64_t size) {
        setWhy(why, fmt::format("is {} bytes, more than the {} allowed", size, maxBytes));
        return std::nullopt;
    };
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooBig(st.st_size);
    const size_t limit = std::min(maxBytes, SIZE_MAX - 1);

    // Read one byte past the limit: a file that grew since fstat must not slip through.
    std::vector<uint8_t> data(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            if (data.size() > limit) return tooBig(data.size());
            data.resize(std::min(limit + 1, data.size() * 2));
        }
        ssize_t n = ::read(fd.get(), data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            setWhy(why, errnoText(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    data.resize(got);
    return data;
}

}  // namespace eng
