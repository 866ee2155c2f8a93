#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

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
// O_EXCL below makes a clash fail loudly instead of sharing.
std::filesystem::path tempPathFor(const std::filesystem::path& target) {
    std::random_device rd;
    auto tag = fmt::format("{:08x}{:08x}", rd(), rd());
    auto name = fmt::format(".{}.{}.{}.tmp", target.filename().string(), ::getpid(), tag);
    return target.parent_path() / name;
}

}  // namespace

bool writeFileAtomic(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                     std::string* why) {
    if (target.filename().empty()) {
        setWhy(why, fmt::format("{}: not a file path", target.string()));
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
    return true;
}

std::optional<std::vector<uint8_t>> readFileBounded(const std::filesystem::path& file,
                                                    size_t maxBytes, std::string* why) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        setWhy(why, errnoText(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        setWhy(why, errnoText(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        setWhy(why, S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file");
        return std::nullopt;
    }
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
