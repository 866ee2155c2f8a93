#pragma once
// What must hold for any bytes the save reader is given: a stream it accepts writes back as
// the standard form, and that form reads back to exactly the same record.
#include <cstdint>
#include <span>
#include <string>

#include "model/RecordCodec.h"

namespace fd {

// Empty when it holds for `data`, else what went wrong.
inline std::string checkRecordRoundTrip(std::span<const uint8_t> data) {
    auto record = decodeGameData(data, nullptr);
    if (!record) return {};
    const auto bytes = encodeGameData(*record);
    std::string why;
    auto again = decodeGameData(bytes, &why);
    if (!again) return "the re-encoded record is refused: " + why;
    // Bytes, not ==: a NaN volume must come back with the same bits.
    if (encodeGameData(*again) != bytes) return "the re-encoded record reads back different";
    return {};
}

}  // namespace fd
