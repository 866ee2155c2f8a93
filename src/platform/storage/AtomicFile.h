#pragma once
// Whole-file reads and writes for small files whose loss would hurt (saves, preferences).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

// Which file sits at a path, and its size and last change as the file system keeps them: a
// file replaced by another, or written over in place, no longer has the same stamp.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedSec = 0, modifiedNsec = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of what `file` names (through links), or nothing when there is nothing there.
std::optional<FileStamp> fileStamp(const std::filesystem::path& file);

// Replaces `file` with exactly `bytes` so that a crash or power cut at any point leaves
// either the old file or the new one, never a mix: writes a uniquely named temporary file in
// the same folder, syncs it, renames it over the target and syncs the folder. When `file` is
// a symbolic link, the file it leads to is replaced and the link kept. Only a regular file (or
// nothing) is replaced: a folder, FIFO or device at the target is refused. On failure the
// temporary file is removed, the target is untouched, and *why (if given) says what failed.
// On success *written (if given) is the stamp of the file now in place.
bool writeFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                     std::string* why, FileStamp* written = nullptr);

// Removes the temporary files that writeFileAtomic left for `target` when its process died
// mid-write (those of processes still running are kept), and nothing else. Returns them.
std::vector<std::filesystem::path> removeStaleTemporaries(const std::filesystem::path& target);

// Follows symbolic links from `file` to the path they end at (which need not exist). False
// with a reason on a link loop or an unreadable link.
bool resolveLinks(const std::filesystem::path& file, std::filesystem::path* out, std::string* why);

// The whole content of a regular file of at most `maxBytes` bytes. A missing file, a folder, a
// FIFO or device (never opened in a way that blocks) or a larger file yields nullopt with a
// one-line reason in *why (if given).
std::optional<std::vector<uint8_t>> readFileBounded(const std::filesystem::path& file,
                                                    size_t maxBytes, std::string* why);

}  // namespace eng
