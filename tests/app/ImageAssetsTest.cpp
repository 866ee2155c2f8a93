// Every image that scene data names is a file under assets/ that decodes as a PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace fd {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = FD_ASSETS_DIR;

// Matches "sprite" itself or a longer key ending in a capitalised "Sprite", such as "iconSprite";
// a bare "Sprite" fails the length test.
bool namesImage(const std::string& key) {
    return key == "sprite" || (key.size() > 6 && key.ends_with("Sprite"));
}

// Walks the JSON to any depth and adds (image, file) pairs to out. Strings directly inside an
// array have no key of their own, so they are not collected.
void collect(const nlohmann::json& j, const std::string& where,
             std::set<std::pair<std::string, std::string>>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // An empty string counts as no image; otherwise it would resolve to the assets folder
            // itself and fail the file check.
            if (it->is_string() && namesImage(it.key()) && !it->get<std::string>().empty())
                out.insert({it->get<std::string>(), where});
            collect(*it, where, out);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) collect(e, where, out);
    }
}

std::set<std::pair<std::string, std::string>> namedImages() {
    std::set<std::pair<std::string, std::string>> out;
    for (const char* dir : {"scenes", "prefabs"}) {
        for (const auto& e : fs::recursive_directory_iterator(kAssets / dir)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            // Malformed JSON makes parse throw, which fails the test instead of skipping the file.
            collect(nlohmann::json::parse(in), fs::relative(e.path(), kAssets).string(), out);
        }
    }
    return out;
}

// Compares just the 8-byte PNG signature, without decoding pixels. A file shorter than that sets
// the stream's fail state and returns false.
bool isPng(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    return in && std::string(sig, 8) == std::string("\x89PNG\r\n\x1a\n", 8);
}

TEST(ImageAssets, EveryImageTheSceneDataNamesExists) {
    auto images = namedImages();
    std::set<std::string> names;
    // An image named by two files appears as two pairs, so a missing one is reported once for each
    // file that names it.
    for (const auto& [name, where] : images) {
        names.insert(name);
        fs::path file = kAssets / name;
        EXPECT_TRUE(fs::is_regular_file(file)) << name << " (named in " << where << ")";
        // Keeps a missing file from also being reported as not a PNG.
        if (fs::is_regular_file(file)) {
            EXPECT_TRUE(isPng(file)) << name << " is not a PNG";
        }
    }
    // The badges are all named by the ranking system: a scan that found none would prove nothing.
    for (const char* badge :
         {"novice", "pro", "master", "innovative", "livestock", "trader", "harvesting", "rank"}) {
        EXPECT_TRUE(names.count(std::string("sprites/badge_") + badge + ".png")) << badge;
    }
}

}  // namespace
}  // namespace fd
