#pragma once
// One running copy of the game per data folder. Two copies on one folder would each write
// their whole record over the other's at exit, so the second start is refused instead.
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

class FolderLock {
  public:
    static constexpr const char* fileName = ".lock";

    // Takes `dir`'s lock for this process until the FolderLock goes (or the process ends, how
    // ever it ends: the system drops the lock of a killed process, so no stale lock remains).
    // Nothing when another process holds it (*why names it) or the lock file cannot be made
    // (*why says why; *held is then false).
    static std::optional<FolderLock> acquire(const std::filesystem::path& dir, bool* held,
                                             std::string* why);

    FolderLock(FolderLock&& o) noexcept;
    FolderLock& operator=(FolderLock&& o) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace eng
