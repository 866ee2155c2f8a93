#pragma once
// The progress record's file: what SaveGameData's load, default and save steps call. These
// return reasons and never log; the caller decides what to tell.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "model/GameData.h"
#include "platform/storage/AtomicFile.h"

namespace fd {

// A real record is about 300 bytes; anything far larger is not one, and is not read whole.
inline constexpr size_t kMaxRecordFileBytes = 64 * 1024;

// The record in `file`. No file: nullopt with *why cleared. A file that cannot be read or is
// not a progress record: nullopt with a one-line reason in *why.
std::optional<GameData> loadRecordFile(const std::filesystem::path& file, std::string* why);

// Replaces `file` atomically with the record: after a crash it holds the old record or the new
// one. On failure the old file is untouched and *why says what went wrong. On success
// *written (if given) is the stamp of the file written.
bool saveRecordFile(const std::filesystem::path& file, const GameData& g, std::string* why,
                    eng::FileStamp* written = nullptr);

// Whether something exists at `file` (a file to load, or one to leave alone).
bool fileExists(const std::filesystem::path& file);

}  // namespace fd
