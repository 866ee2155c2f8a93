// The folders of src/ include downwards only: the engine layer names no game folder, and no
// folder includes a folder that includes it back, directly or through others.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fd {
namespace {

namespace fs = std::filesystem;

const fs::path kSrc = fs::path(FD_ASSETS_DIR).parent_path() / "src";
const fs::path kFixture = fs::path(FD_FIXTURES_DIR) / "folders" / "src";

// Folder -> the other folders its files include, each with one file that does it.
using FolderGraph = std::map<std::string, std::map<std::string, std::string>>;

FolderGraph folderGraph(const fs::path& src) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/)");
    FolderGraph graph;
    for (const auto& f : fs::recursive_directory_iterator(src)) {
        auto ext = f.path().extension();
        if (!f.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::string from = fs::relative(f.path(), src).begin()->string();
        graph[from];
        std::ifstream in(f.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, include) && m[1] != from &&
                fs::is_directory(src / m[1].str()))
                graph[from].emplace(m[1], fs::relative(f.path(), src).generic_string());
    }
    return graph;
}

// Every cycle through the folders, once each, written "a -> b (a/File.h) -> a (b/Other.h)".
std::vector<std::string> cycles(const FolderGraph& graph) {
    std::vector<std::string> found;
    std::set<std::set<std::string>> seen;
    std::vector<std::string> path;
    auto walk = [&](auto& self, const std::string& at) -> void {
        auto edges = graph.find(at);
        if (edges == graph.end()) return;
        for (const auto& [to, file] : edges->second) {
            if (to == path.front()) {
                std::set<std::string> members(path.begin(), path.end());
                if (!seen.insert(members).second) continue;
                std::string text = path.front();
                for (size_t i = 0; i < path.size(); ++i) {
                    const std::string& next = i + 1 < path.size() ? path[i + 1] : path.front();
                    text += " -> " + next + " (" + graph.at(path[i]).at(next) + ")";
                }
                found.push_back(text);
            } else if (std::find(path.begin(), path.end(), to) == path.end()) {
                path.push_back(to);
                self(self, to);
                path.pop_back();
            }
        }
    };
    for (const auto& [folder, edges] : graph) {
        path = {folder};
        walk(walk, folder);
    }
    return found;
}

std::vector<std::string> engineIncludesGame(const FolderGraph& graph) {
    std::vector<std::string> found;
    auto platform = graph.find("platform");
    if (platform == graph.end()) return found;
    for (const auto& [to, file] : platform->second) found.push_back(file + " includes " + to);
    return found;
}

TEST(SourceFolders, IncludeDownwardsOnly) {
    FolderGraph graph = folderGraph(kSrc);
    ASSERT_GT(graph.size(), 8u) << kSrc;
    EXPECT_EQ(cycles(graph), std::vector<std::string>{});
    EXPECT_EQ(engineIncludesGame(graph), std::vector<std::string>{});
}

// The check itself: a small tree with a folder pair that includes each other and an engine
// that includes the game, each named with the file that does it.
TEST(SourceFolders, TheCheckNamesEachCycleAndTheFile) {
    FolderGraph graph = folderGraph(kFixture);
    EXPECT_EQ(cycles(graph),
              (std::vector<std::string>{"barn -> farm (barn/Barn.h) -> barn (farm/Farm.h)",
                                        "barn -> platform (barn/Barn.h) -> farm "
                                        "(platform/Engine.h) -> barn (farm/Farm.h)"}));
    EXPECT_EQ(engineIncludesGame(graph),
              std::vector<std::string>{"platform/Engine.h includes farm"});
}

}  // namespace
}  // namespace fd
