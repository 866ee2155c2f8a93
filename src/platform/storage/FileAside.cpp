#include "platform/storage/FileAside.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/storage/AtomicFile.h"

namespace eng {
namespace {

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A rename that fails instead of replacing what is at `to`.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (rc == 0 || errno != EINVAL) return rc;
    // A file system without the flag: check, then rename (the window is tiny, and the name
    // carries the time).
    if (::access(to.c_str(), F_OK) == 0 || errno != ENOENT) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

bool moveAside(const std::filesystem::path& file, std::string_view tag,
               std::filesystem::path* movedTo, std::string* why) {
    std::filesystem::path real;
    if (!resolveLinks(file, &real, why)) return false;
    const std::string base = fmt::format("{}.{}-{}", real.filename().string(), tag, utcStamp());
    for (int n = 1; n < 100; ++n) {
        std::filesystem::path to =
            real.parent_path() / (n == 1 ? base : fmt::format("{}-{}", base, n));
        if (renameNoReplace(real, to) == 0) {
            std::filesystem::path folder = real.parent_path();
            if (folder.empty()) folder = ".";
            if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
            if (movedTo) *movedTo = to;
            return true;
        }
        if (errno != EEXIST) {
            if (why)
                *why = fmt::format("cannot move {} aside: {}", real.string(), std::strerror(errno));
            return false;
        }
    }
    if (why) *why = fmt::format("cannot move {} aside: every name is taken", real.string());
    return false;
}

}  // namespace eng
