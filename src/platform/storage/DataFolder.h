#pragma once
// Whether the data folder can hold the game's files.
#include <filesystem>
#include <string>

namespace eng {

// Creates `dir` when it is missing. Empty when it is a folder the game can write in;
// otherwise one line saying what is wrong with it.
std::string prepareDataFolder(const std::filesystem::path& dir);

}  // namespace eng
