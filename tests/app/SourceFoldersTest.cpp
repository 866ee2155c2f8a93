// The folders of src/ include downwards only: the engine layer names no game folder, and no
// folder includes a folder that includes it back, directly or through others. A component
// talks to a component of another folder through its operations, never its fields.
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

// The game's own types, by the folder that declares them.
std::map<std::string, std::string> gameTypes(const fs::path& src) {
    static const std::regex decl(R"(^(?:class|struct)\s+(\w+)\b[^;]*$)");
    std::map<std::string, std::string> types;
    for (const auto& f : fs::recursive_directory_iterator(src)) {
        if (!f.is_regular_file() || f.path().extension() != ".h") continue;
        std::string folder = fs::relative(f.path(), src).begin()->string();
        if (folder == "platform") continue;
        std::ifstream in(f.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, decl)) types.emplace(m[1], folder);
    }
    return types;
}

// Reads of another folder's component fields: for each header's `Ref<T>` members whose T is
// declared in another folder, every `member->name` in that header and its .cpp that is not a
// call, and every `T::instance->name` of such a T anywhere. The model's records and shared
// level state are exempt: they are the state everyone shares. The app folder is the harness
// and the bot, which look into everything.
std::vector<std::string> foreignFieldReads(const fs::path& src) {
    static const std::regex member(
        R"(^\s*(?:std::vector<)?(?:eng::)?Ref<(?:fd::)?(\w+)>>?\s+([\w\s,]+);)");
    static const std::regex name(R"(\w+)");
    static const std::regex instance(R"(\b(\w+)::instance->(\w+)\b(?!\s*\())");
    auto types = gameTypes(src);
    std::vector<std::string> found;
    auto foreignTo = [&](const std::string& type, const std::string& folder) {
        auto t = types.find(type);
        return t != types.end() && t->second != folder && t->second != "model";
    };
    auto scanInstances = [&](const fs::path& file, const std::string& folder) {
        std::ifstream code(file);
        std::smatch m;
        int number = 0;
        for (std::string line; std::getline(code, line);) {
            ++number;
            if (std::regex_search(line, m, instance) && foreignTo(m[1], folder))
                found.push_back(fs::relative(file, src).generic_string() + ":" +
                                std::to_string(number) + ": " + m[0].str());
        }
    };
    for (const auto& f : fs::recursive_directory_iterator(src)) {
        if (!f.is_regular_file()) continue;
        std::string folder = fs::relative(f.path(), src).begin()->string();
        if (folder == "platform" || folder == "app") continue;
        if (f.path().extension() == ".cpp") scanInstances(f.path(), folder);
        if (f.path().extension() != ".h") continue;
        std::set<std::string> foreign;
        std::ifstream in(f.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            if (!std::regex_search(line, m, member)) continue;
            if (!foreignTo(m[1], folder)) continue;
            std::string names = m[2];
            for (std::sregex_iterator n(names.begin(), names.end(), name), end; n != end; ++n)
                foreign.insert(n->str());
        }
        scanInstances(f.path(), folder);
        if (foreign.empty()) continue;
        std::vector<std::pair<std::string, std::regex>> reads;
        for (const auto& n : foreign)
            reads.emplace_back(n, std::regex("\\b" + n + R"(->(\w+)\b(?!\s*\())"));
        // The header and the .cpp files of its class: GameController.cpp,
        // GameControllerCompletion.cpp.
        std::string stem = f.path().stem().string();
        for (const auto& file : fs::directory_iterator(f.path().parent_path())) {
            std::string fileName = file.path().filename().string();
            if (file.path() != f.path() &&
                (file.path().extension() != ".cpp" || fileName.rfind(stem, 0) != 0))
                continue;
            std::ifstream code(file.path());
            int number = 0;
            for (std::string line; std::getline(code, line);) {
                ++number;
                for (const auto& [n, read] : reads)
                    if (std::regex_search(line, m, read))
                        found.push_back(fs::relative(file.path(), src).generic_string() + ":" +
                                        std::to_string(number) + ": " + n + "->" + m[1].str());
            }
        }
    }
    return found;
}

TEST(SourceFolders, IncludeDownwardsOnly) {
    FolderGraph graph = folderGraph(kSrc);
    ASSERT_GT(graph.size(), 8u) << kSrc;
    EXPECT_EQ(cycles(graph), std::vector<std::string>{});
    EXPECT_EQ(engineIncludesGame(graph), std::vector<std::string>{});
}

TEST(SourceFolders, ComponentsOfOtherFoldersAreReachedThroughTheirOperations) {
    EXPECT_EQ(foreignFieldReads(kSrc), std::vector<std::string>{});
}

// The checks themselves: a small tree with a folder pair that includes each other, an engine
// that includes the game and a component that reads another folder's field.
TEST(SourceFolders, TheChecksNameEachCycleAndFieldReadWithItsFile) {
    FolderGraph graph = folderGraph(kFixture);
    EXPECT_EQ(cycles(graph),
              (std::vector<std::string>{"barn -> farm (barn/Barn.h) -> barn (farm/Farm.h)",
                                        "barn -> platform (barn/Barn.h) -> farm "
                                        "(platform/Engine.h) -> barn (farm/Farm.h)"}));
    EXPECT_EQ(engineIncludesGame(graph),
              std::vector<std::string>{"platform/Engine.h includes farm"});
    // A call is fine, a field is not, whichever of the two names it comes through.
    EXPECT_EQ(foreignFieldReads(kFixture),
              (std::vector<std::string>{"barn/Barn.h:13: Farm::instance->hay",
                                        "barn/Barn.h:12: yard->hay"}));
}

}  // namespace
}  // namespace fd
