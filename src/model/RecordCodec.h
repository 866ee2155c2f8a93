#pragma once
// The save file's byte format: one GameData object as an [MS-NRBF] stream, byte for byte what
// the platform's standard object serialiser writes for the class SaveGameData+GameData.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/GameData.h"

namespace fd {

// The whole stream, from the serialisation header to the message end. Floats are stored bit
// for bit, NaN payloads included.
std::vector<uint8_t> encodeGameData(const GameData& g);

// Reads the first object of the stream; bytes after its message end are ignored. Any other
// class, other members or member types, truncation, bad lengths or bad record types yield
// nullopt with a one-line reason in *why (if given). Never allocates in proportion to the
// lengths the data claims, so any input is safe.
std::optional<GameData> decodeGameData(std::span<const uint8_t> data, std::string* why);

}  // namespace fd
