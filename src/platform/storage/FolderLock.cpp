#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace eng {

std::optional<FolderLock> FolderLock::acquire(const std::filesystem::path& dir, bool* held,
                                              std::string* why) {
    if (held) *held = false;
    const auto path = dir / fileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (why)
            *why = fmt::format("{}: cannot be opened: {}", path.string(), std::strerror(errno));
        return std::nullopt;
    }
    FolderLock lock(fd);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            if (why)
                *why = fmt::format("{}: cannot be locked: {}", path.string(), std::strerror(errno));
            return std::nullopt;
        }
        if (held) *held = true;
        // The holder wrote its process id; it only names it in the message.
        char buf[32] = {};
        ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        std::string holder = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string{};
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
            holder.pop_back();
        if (why)
            *why = holder.empty() ? fmt::format(
                                        "the data folder {} is in use by another copy of "
                                        "the game",
                                        dir.string())
                                  : fmt::format(
                                        "the data folder {} is in use by another copy of "
                                        "the game (process {})",
                                        dir.string(), holder);
        return std::nullopt;
    }
    const std::string pid = fmt::format("{}\n", ::getpid());
    if (::ftruncate(fd, 0) == 0) {
        ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)ignored;
    }
    return lock;
}

FolderLock::FolderLock(FolderLock&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
