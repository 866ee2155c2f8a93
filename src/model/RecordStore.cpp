/*
 * Loads and saves the progress record by joining the byte codec to bounded reads and atomic
 * writes. A load that returns nullopt with an empty *why means no file; any other failure leaves a
 * reason.
 */
#include "model/RecordStore.h"

#include <system_error>

#include "model/RecordCodec.h"
#include "platform/storage/AtomicFile.h"

namespace fd {

std::optional<GameData> loadRecordFile(const std::filesystem::path& file, std::string* why) {
    if (why) why->clear();
    // A missing file is the first start, not an error; a folder we cannot look into is.
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    // Other status errors, such as denied access, have a different type and go on to the read,
    // which supplies the reason.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;

    std::string reason;
    auto bytes = eng::readFileBounded(file, kMaxRecordFileBytes, &reason);
    if (!bytes) {
        if (why) *why = "cannot read: " + reason;
        return std::nullopt;
    }
    auto record = decodeGameData(*bytes, &reason);
    if (!record && why) *why = "not a progress record: " + reason;
    return record;
}

bool saveRecordFile(const std::filesystem::path& file, const GameData& g, std::string* why,
                    eng::FileStamp* written) {
    return eng::writeFileAtomic(file, encodeGameData(g), why, written);
}

bool fileExists(const std::filesystem::path& file) {
    std::error_code ec;
    // With `ec` passed, a failed lookup returns false and does not throw.
    return std::filesystem::exists(file, ec);
}

}  // namespace fd
