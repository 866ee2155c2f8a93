#pragma once
// The build list and scene loads. A load at once takes over at the next frame boundary; a
// background load reads and parses the file on a worker and takes over once it is ready,
// while the old scene runs on. Bad scene data refuses the load with one error line and the
// old scene stays.
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;
class Scene;

struct BuildEntry {
    std::string name;
    std::string file;  // relative to assets/scenes/
};

class SceneManager {
  public:
    SceneManager(Engine& engine, std::vector<BuildEntry> buildList);
    ~SceneManager();

    const std::vector<BuildEntry>& buildList() const { return buildList_; }
    int indexOf(std::string_view name) const;  // -1 when not listed

    // False (and an error line) when the scene is not in the build list.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    bool loadSceneAsync(std::string_view name);
    bool loadSceneAsync(int buildIndex);

    // Loads a scene now, outside the frame loop (start-up, tests). False with a reason.
    bool loadNow(std::string_view name, std::string* why = nullptr);

    Scene* activeScene() const;
    bool loadPending() const { return pending_.has_value(); }
    // Makes background loads block until parsed, so a fixed frame time gives the same game.
    void setDeterministic(bool on) { deterministic_ = on; }
    int loadsCompleted() const { return loadsCompleted_; }
    // Loads requested in the frame loop that were refused, and why the latest one was: the old
    // scene stays, and the game decides what the player is told.
    int loadsFailed() const { return loadsFailed_; }
    const std::string& lastFailure() const { return lastFailure_; }

    // Frame step 2.
    void takeOverIfReady();

  private:
    // A file's stamp: a parse is reused while the file keeps it.
    struct Stamp {
        std::filesystem::file_time_type written{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Parsed {
        std::shared_ptr<const nlohmann::json> doc;
        std::string error;
        std::filesystem::path file;
        Stamp stamp;
    };
    struct Pending {
        int index;
        std::shared_future<Parsed> parsed;
    };
    static Stamp stampOf(const std::filesystem::path& file);
    static Parsed parseFile(const std::filesystem::path& file);
    // The last good parse of the file when it has not changed since; null otherwise.
    std::shared_ptr<const nlohmann::json> parsedBefore(const std::filesystem::path& file,
                                                       const Stamp& stamp) const;
    Parsed parseOrReuse(const std::filesystem::path& file) const;
    bool request(int index, bool background);
    bool takeOver(int index, const Parsed& parsed, std::string* why);

    Engine& engine_;
    std::vector<BuildEntry> buildList_;
    std::optional<Pending> pending_;
    std::map<std::filesystem::path, Parsed> parsedFiles_;  // good parses, for the next load
    bool deterministic_ = false;
    int loadsCompleted_ = 0;
    int loadsFailed_ = 0;
    std::string lastFailure_;
};

}  // namespace eng
