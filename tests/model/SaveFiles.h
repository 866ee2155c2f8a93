#pragma once
// What the save tests share: raw bytes in and out of a file, the saved fixtures, and a fresh
// folder for each test (ctest runs them side by side).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../platform/ScratchDir.h"

namespace fd::test {

using Bytes = std::vector<uint8_t>;

inline Bytes readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void writeRaw(const std::filesystem::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file of tests/fixtures/save.
inline Bytes fixture(const std::string& name) {
    return readAll(std::filesystem::path(FD_FIXTURES_DIR) / "save" / name);
}

// The names in a folder, sorted: what a save left behind.
inline std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder with the save's path in it, removed after the test.
class SaveFolder : public ::testing::Test {
  protected:
    enginetest::ScratchDir scratch{"save"};
    std::filesystem::path dir = scratch.path();
    std::filesystem::path file = dir / "GameData";
};

}  // namespace fd::test
