#include "platform/storage/DataFolder.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace eng {

std::string prepareDataFolder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    if (dir.empty()) return {};
    std::error_code made;
    fs::create_directories(dir, made);
    std::error_code ec;
    auto st = fs::status(dir, ec);
    if (fs::is_directory(st)) {
        if (::access(dir.c_str(), W_OK | X_OK) != 0)
            return fmt::format("data folder {} is not writable: {}", dir.string(),
                               std::strerror(errno));
        return {};
    }
    if (fs::is_regular_file(st))
        return fmt::format("data folder {} is a file, not a folder", dir.string());
    if (fs::exists(st)) return fmt::format("data folder {} is not a folder", dir.string());
    return fmt::format("data folder {} cannot be made: {}", dir.string(),
                       (made ? made : ec).message());
}

}  // namespace eng
