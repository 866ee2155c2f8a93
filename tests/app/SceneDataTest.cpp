/*
 * Checks the shipped scenes and prefabs by loading them through the real loader. One test loads
 * the scenes of the build list in turn and reads the error log at the end; another builds each
 * scene twice, with prefab copying off and then on, and compares the two as text; the last parses
 * the prefabs found on disk. The text comes from dumpScene(), which walks a built scene and hands
 * each component a FieldDump, so both builds become line lists that can be compared by index.
 */
#include <fmt/format.h>

#include <fstream>
#include <variant>

#include "GameHarness.h"
#include "app/SceneList.h"
#include "model/LevelManager.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

namespace fd {
namespace {

using Lines = std::vector<std::string>;

// Writes every field a component describes as "prefix.name = value" lines.
class FieldDump : public eng::FieldVisitor {
  public:
    FieldDump(std::string prefix, Lines& out) : prefix_(std::move(prefix)), out_(out) {}

    void field(std::string_view n, int& v) override { put(n, v); }
    // fmt writes the shortest text that reads back as the same float, so equal lines mean equal
    // values, with no tolerance: 0.1 and 0.10000001 differ, and so do 0 and -0.
    void field(std::string_view n, float& v) override { put(n, v); }
    void field(std::string_view n, bool& v) override { put(n, v); }
    void field(std::string_view n, std::string& v) override { put(n, v); }
    void field(std::string_view n, glm::vec2& v) override {
        put(n, fmt::format("{} {}", v.x, v.y));
    }
    void field(std::string_view n, glm::vec3& v) override { put(n, vec3(v)); }
    void field(std::string_view n, glm::vec4& v) override {
        put(n, fmt::format("{} {} {} {}", v.x, v.y, v.z, v.w));
    }
    // Assets are told apart by name alone; nothing else they hold reaches the dump.
    void field(std::string_view n, eng::AudioClip& v) override { put(n, v.name); }
    void field(std::string_view n, eng::Sprite& v) override { put(n, v.name); }
    void field(std::string_view n, eng::Material& v) override { put(n, v.name); }
    void field(std::string_view n, std::vector<int>& v) override {
        put(n, fmt::format("{}", fmt::join(v, ",")));
    }
    void field(std::string_view n, std::vector<float>& v) override {
        put(n, fmt::format("{}", fmt::join(v, ",")));
    }
    void field(std::string_view n, std::vector<std::string>& v) override {
        put(n, fmt::format("{}", fmt::join(v, ",")));
    }
    void field(std::string_view n, std::vector<glm::vec3>& v) override {
        std::string all;
        // The comma follows each element, so an empty list gives an empty value and one zero
        // vector gives "0 0 0,".
        for (auto& e : v) all += vec3(e) + ",";
        put(n, all);
    }
    void field(std::string_view n, std::vector<eng::Sprite>& v) override {
        std::string all;
        for (auto& e : v) all += e.name + ",";
        put(n, all);
    }
    void field(std::string_view n, std::vector<eng::Material>& v) override {
        std::string all;
        for (auto& e : v) all += e.name + ",";
        put(n, all);
    }
    void field(std::string_view n, std::vector<eng::Binding>& v) override {
        for (size_t i = 0; i < v.size(); ++i) {
            const eng::Binding& b = v[i];
            std::string arg = std::visit(
                [](const auto& a) -> std::string {
                    // The choice is made at compile time because an empty argument has no text
                    // form here; a plain if would still have to compile the format call for it.
                    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
                        return "-";
                    else
                        return fmt::format("{}", a);
                },
                b.arg);
            // Objects and targets are written as paths, since two builds hold different pointers
            // for the same thing. A null one becomes "-", and a target adds its component type
            // after "#".
            put(fmt::format("{}[{}]", n, i),
                fmt::format(
                    "{} {} {} {} {} {} {}", static_cast<int>(b.action),
                    b.object ? b.object->path() : "-",
                    b.target ? b.target->object().path() + "#" + b.target->type().name : "-",
                    b.operation, arg, b.flag, b.targetPath));
        }
    }
    void choiceField(std::string_view n, int& index, std::span<const std::string_view>) override {
        put(n, index);
    }
    void shapeField(std::string_view n, int& index) override { put(n, index); }
    void recordListField(std::string_view n, std::function<void(size_t)>,
                         std::function<size_t()> size,
                         std::function<void(size_t, FieldVisitor&)> visit) override {
        // Each record gets its own dump with a longer prefix but the same output, so nested fields
        // stay in visiting order: prefix "/Barn#Door." with field "steps", record 2 and member
        // "time" gives "/Barn#Door.steps[2].time = ...". An empty list writes no line. The first
        // callback goes unused, as a dump only reads.
        for (size_t i = 0; i < size(); ++i) {
            FieldDump member(fmt::format("{}{}[{}].", prefix_, n, i), out_);
            visit(i, member);
        }
    }
    // The slot's description stands in for its pointer, which would differ between two builds of
    // one scene.
    void refField(std::string_view n, eng::RefSlot slot) override { put(n, slot.describe()); }
    void refListField(std::string_view n, std::function<void(size_t)>,
                      std::function<eng::RefSlot(size_t)> at,
                      std::function<size_t()> size) override {
        std::string all;
        for (size_t i = 0; i < size(); ++i) all += at(i).describe() + ",";
        put(n, all);
    }

  private:
    static std::string vec3(const glm::vec3& v) { return fmt::format("{} {} {}", v.x, v.y, v.z); }
    template <class T>
    void put(std::string_view n, const T& v) {
        out_.push_back(fmt::format("{}{} = {}", prefix_, n, v));
    }
    std::string prefix_;
    // Shared with the dumps of nested records, so the list must outlive them all.
    Lines& out_;
};

// Every object of a built scene in walk order: path, tag, active, pose, and each component
// with its enabled flag and fields.
Lines dumpScene(const eng::Scene& scene) {
    Lines out;
    scene.forEach([&](eng::SceneObject& o) {
        const auto& t = o.transform();
        const auto& p = t.localPosition;
        const auto& r = t.localRotation;
        const auto& s = t.localScale;
        // The rotation is written w first, then x, y, z.
        out.push_back(fmt::format("{} tag={} active={} at {} {} {} turn {} {} {} {} size {} {} {}",
                                  o.path(), o.tag, o.activeSelf(), p.x, p.y, p.z, r.w, r.x, r.y,
                                  r.z, s.x, s.y, s.z));
        for (const auto& c : o.components()) {
            const std::string at = fmt::format("{}#{}", o.path(), c->type().name);
            out.push_back(fmt::format("{} enabled={}", at, c->enabled()));
            // Two components of one type on an object share this prefix; only the order of their
            // lines separates them.
            FieldDump dump(at + ".", out);
            c->fields(dump);
        }
    });
    return out;
}

// Every scene of the build list loads with every reference resolved, every component type
// and operation known, and every material defined: not one error line.
TEST(SceneData, EverySceneOfTheBuildListLoadsCleanly) {
    test::Game g("scenes");
    g.start();
    // The gameplay scene reads the choice the menu makes.
    LevelManager::instance->mode = LevelManager::Wheat;
    LevelManager::instance->level = LevelManager::Ploughing;
    for (const auto& entry : sceneList()) {
        std::string why;
        EXPECT_TRUE(g.engine->scenes().loadNow(entry.name, &why)) << entry.name << ": " << why;
        g.frames(1);  // first frames run; the privacy step asks for the next scene here
        // Read after a single frame, so a scene that had already given way to another would fail
        // here.
        EXPECT_EQ(g.sceneName(), entry.name);
    }
    // Read once after the loop, so an error logged by a scene that still loaded fails the test
    // too.
    EXPECT_EQ(g.log->errors(), std::vector<std::string>{});
}

// Prefab instances that set only plain keys are read over the cached prefab, the rest from a
// merged copy; both must build the very same objects, components and field values.
TEST(SceneData, EverySceneBuildsTheSameWithEveryPrefabInstanceCopied) {
    test::Game g("scenes-copied");
    g.start();
    LevelManager::instance->mode = LevelManager::Wheat;
    LevelManager::instance->level = LevelManager::Ploughing;
    auto& loader = g.engine->loader();
    size_t objects = 0;
    for (const auto& entry : sceneList()) {
        // A file that can't be opened makes the parse throw, which fails the test. The document is
        // parsed once and both builds read it, leaving the copy setting as the only intended
        // difference.
        std::ifstream in(g.engine->assetsDir() / "scenes" / entry.file);
        const auto doc = nlohmann::json::parse(in);
        auto built = [&](bool copyEvery) {
            loader.setCopyEveryInstance(copyEvery);
            auto scene = g.engine->newScene(entry.name, 0);
            EXPECT_EQ(loader.build(doc, *scene, entry.file), Lines{}) << entry.name;
            // Added on both passes, so the total counts each scene twice.
            objects += scene->objectCount();
            return dumpScene(*scene);
        };
        const Lines read = built(false);
        const Lines copied = built(true);
        // The sizes must match before the loop below, which indexes both lists up to the length of
        // the first.
        ASSERT_EQ(read.size(), copied.size()) << entry.name;
        for (size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read[i], copied[i]) << entry.name;
    }
    loader.setCopyEveryInstance(false);
    // Keeps the test from passing on an empty scene list or empty builds. Both passes count, so
    // 1001 objects per pass give 2002 and are enough, while 1000 are not.
    EXPECT_GT(objects, 2000u) << "every scene of the build list, twice";
}

// Names come from the folder walk, not from a list, so a new prefab is covered as soon as its file
// exists. The path below the root loses its extension and gets forward slashes on every platform.
// The game is not started, as the loader is reachable once it is constructed.
TEST(SceneData, EveryPrefabParses) {
    test::Game g("prefabs");
    const auto root = g.engine->assetsDir() / "prefabs";
    size_t count = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(root)) {
        if (f.path().extension() != ".json") continue;
        // Prefabs in sub-folders are named by their path: "gameplay/Tractor".
        auto name = std::filesystem::relative(f.path(), root).replace_extension().generic_string();
        std::string why;
        EXPECT_NE(g.engine->loader().prefab(name, &why), nullptr) << why;
        ++count;
    }
    // Fails if the walk found too little to prove anything: 10 files are too few, 11 pass. Prefabs
    // that failed to parse are counted as well.
    EXPECT_GT(count, 10u);
}

}  // namespace
}  // namespace fd
