// The build list, scene loads at the frame boundary and in the background, and scene data:
// prefabs, repeats, references, and the refusal of bad data.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "EngineHarness.h"
#include "platform/SceneLoader.h"
#include "platform/ui/Image.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;

class SceneLoads : public EngineTest {};

TEST_F(SceneLoads, BuildListByNameAndIndex) {
    const auto& list = engine().scenes().buildList();
    int other = engine().scenes().indexOf("other");
    ASSERT_GE(other, 0);
    // The index from indexOf is a position in buildList(), so the two must stay in step. An
    // unknown name gives -1, which is no valid position.
    EXPECT_EQ(list[static_cast<size_t>(other)].file, "other.json");
    EXPECT_EQ(engine().scenes().indexOf("nowhere"), -1);

    ASSERT_TRUE(engine().scenes().loadScene(other));
    frames(1);
    // activeScene() is null until a scene has been loaded, so the pointer is checked before
    // scene() is used.
    ASSERT_NE(engine().activeScene(), nullptr);
    EXPECT_EQ(scene().name(), "other");
    EXPECT_EQ(scene().buildIndex(), other);

    ASSERT_TRUE(engine().scenes().loadScene("lifecycle"));
    frames(1);
    EXPECT_EQ(scene().name(), "lifecycle");
    EXPECT_EQ(scene().buildIndex(), engine().scenes().indexOf("lifecycle"));
}

TEST_F(SceneLoads, LoadTakesOverAtTheNextFrameBoundary) {
    load("lifecycle");
    frames(1);
    ASSERT_TRUE(engine().scenes().loadScene("other"));
    EXPECT_EQ(scene().name(), "lifecycle") << "nothing changes until the frame boundary";
    // loadScene() records a request and returns. loadPending() stays true until the frame that
    // carries the request out.
    EXPECT_TRUE(engine().scenes().loadPending());
    EXPECT_EQ(journal().count("Other:create"), 0u);

    frames(1);
    EXPECT_EQ(scene().name(), "other");
    EXPECT_FALSE(engine().scenes().loadPending());
    // The old scene had no frame in the frame of the take-over; the new one had its first.
    EXPECT_EQ(journal().of("A"),
              (Lines{"create", "enable", "first", "frame", "disable", "destroy"}));
    // The new scene goes through create, enable, first and frame within the single frame of the
    // take-over.
    EXPECT_EQ(journal().of("Other"), (Lines{"create", "enable", "first", "frame"}));
}

TEST_F(SceneLoads, LoadAskedForDuringAFrameTakesOverInTheNextOne) {
    load("lifecycle");
    frames(1);
    // The request comes from inside a hook, while the old scene's components are still being run.
    // Swapping the scene at once would destroy objects in the middle of that pass.
    probe("/A").frameAction = [](Probe& p) { p.engine().scenes().loadScene("other"); };
    // Cleared so that the count of C:frame below covers just the frame in which the request is
    // made.
    journal().lines.clear();
    frames(1);
    EXPECT_EQ(scene().name(), "lifecycle");
    EXPECT_EQ(journal().count("C:frame"), 1u) << "the rest of the frame runs in the old scene";
    frames(1);
    EXPECT_EQ(scene().name(), "other");
}

// A later request replaces the earlier one and is not queued behind it, so the objects of "other"
// are never created.
TEST_F(SceneLoads, LastRequestBeforeTheBoundaryWins) {
    load("lifecycle");
    ASSERT_TRUE(engine().scenes().loadScene("other"));
    ASSERT_TRUE(engine().scenes().loadScene("empty"));
    frames(1);
    EXPECT_EQ(scene().name(), "empty");
    EXPECT_TRUE(journal().of("Other").empty());
}

// In deterministic mode the async call has the timing of loadScene(), so tests need not wait for a
// worker.
TEST_F(SceneLoads, AsyncLoadInDeterministicModeTakesOverNextFrame) {
    load("lifecycle");
    ASSERT_TRUE(engine().scenes().loadSceneAsync("other"));
    EXPECT_EQ(scene().name(), "lifecycle");
    frames(1);
    EXPECT_EQ(scene().name(), "other");
}

TEST_F(SceneLoads, BackgroundLoadKeepsTheOldSceneRunningUntilReady) {
    load("lifecycle");
    // Leaves deterministic mode, so that the load really runs in the background and may take any
    // number of frames.
    engine().scenes().setDeterministic(false);
    int before = engine().scenes().loadsCompleted();
    ASSERT_TRUE(engine().scenes().loadSceneAsync("other"));
    Probe* a = &probe("/A");
    int oldFrames = 0;
    // The bound keeps a stuck worker from hanging the test. With a sleep of 1 ms per round, 5000
    // rounds give it at least five seconds.
    for (int i = 0; i < 5000 && engine().scenes().loadPending(); ++i) {
        ASSERT_EQ(scene().name(), "lifecycle");
        // Read before each frame, because a may be destroyed by the take-over inside frames(1).
        // After the loop oldFrames holds the count from just before the last frame.
        oldFrames = a->frames;
        frames(1);
        // The sleep gives the worker time and is skipped once the load is done.
        if (engine().scenes().loadPending())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(engine().scenes().loadPending()) << "the worker never finished";
    EXPECT_EQ(scene().name(), "other");
    EXPECT_EQ(engine().scenes().loadsCompleted(), before + 1);
    // A equal count means that A got no further frame in the frame of the take-over. If A had run
    // 12 frames before it, the journal must hold 12 entries and not 13.
    EXPECT_EQ(journal().count("A:frame"), static_cast<size_t>(oldFrames));
}

TEST_F(SceneLoads, SceneOutsideTheBuildListIsRefusedWithAnErrorLine) {
    load("lifecycle");
    EXPECT_FALSE(engine().scenes().loadScene("Nowhere"));
    EXPECT_FALSE(engine().scenes().loadSceneAsync("Nowhere"));
    EXPECT_FALSE(engine().scenes().loadScene(99));
    EXPECT_FALSE(engine().scenes().loadScene(-1));
    EXPECT_EQ(log().errors(),
              (Lines{"scene \"Nowhere\" is not in the build list",
                     "scene \"Nowhere\" is not in the build list",
                     "scene 99 is not in the build list", "scene -1 is not in the build list"}));
    // A refused request must leave nothing pending, or the frame below could still change the
    // scene.
    EXPECT_FALSE(engine().scenes().loadPending());
    std::string why;
    // loadNow() hands its reason to the caller through why, with the same wording as the log line.
    EXPECT_FALSE(engine().scenes().loadNow("Nowhere", &why));
    EXPECT_EQ(why, "scene \"Nowhere\" is not in the build list");
    frames(1);
    EXPECT_EQ(scene().name(), "lifecycle");
}

// ---- bad scene data ---------------------------------------------------------------------------

struct BadCase {
    const char* scene;
    const char* where;   // object path and field, as the line must name them
    const char* detail;  // a word of the reason
};

// Each row is run through both ways of loading: a request taken up at the frame boundary, and
// loadNow().
class BadSceneData : public EngineTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneData, RefusedWithOneLineAndTheOldSceneRunsOn) {
    const BadCase c = GetParam();
    load("lifecycle");
    frames(1);
    // Drops anything logged while the good scene was loading, so that the count of errors below
    // belongs to the refusal.
    log().clear();
    // The request is accepted because the scene is in the build list. Its data is refused later,
    // when the load is carried out.
    ASSERT_TRUE(engine().scenes().loadScene(c.scene));
    // The second frame shows that the refusal is not tried and logged again.
    frames(2);

    auto errors = log().errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    // For the row bad_position this gives: scene "bad_position" refused: bad_position.json:
    // /Root/Child.position: and the reason follows.
    const std::string prefix =
        fmt::format("scene \"{}\" refused: {}.json: {}: ", c.scene, c.scene, c.where);
    // rfind with start 0 can match at position 0 alone, so this is a "starts with" test.
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0] << "\nwanted it to start with\n"
                                              << prefix;
    EXPECT_NE(errors[0].find(c.detail), std::string::npos) << errors[0];

    EXPECT_EQ(scene().name(), "lifecycle");
    // One frame before the request plus two after it make 3, so the old scene lost no frame to the
    // failed load.
    EXPECT_EQ(probe("/A").frames, 3);
    // Nothing of the refused scene came to life.
    EXPECT_TRUE(journal().of("Root").empty());
    // Root and Child are the objects named in the table. No journal line for them means that not
    // even onCreate ran, so bad data is found before any hook is called.
    EXPECT_TRUE(journal().of("Child").empty());
}

TEST_P(BadSceneData, LoadNowGivesTheSameReason) {
    const BadCase c = GetParam();
    std::string why;
    EXPECT_FALSE(engine().scenes().loadNow(c.scene, &why));
    // The reason handed back must be the very line that was logged, and the log must hold nothing
    // else.
    EXPECT_EQ(log().errors(), (Lines{why}));
    // No scene was loaded before, and a refused load must not leave a half-built one active.
    EXPECT_EQ(engine().activeScene(), nullptr);
}

// Drops the leading "bad_", so bad_ref_list runs as ref_list. Each scene in the table needs that
// four-character prefix.
std::string caseName(const ::testing::TestParamInfo<BadCase>& info) {
    return std::string(info.param.scene).substr(4);
}

// In the second column "#Probe" names a component, ".count" a field or key, and "[1]" a list entry
// counted from zero. So /Root/Child#Probe.list[1] is the second entry of the field list in the
// Probe on /Root/Child. The third column is matched anywhere in the line, so it should be a piece
// that tells one reason from another.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneData,
    ::testing::Values(
        BadCase{"bad_unknown_type", "/Root/Child.components[1]", "\"Tractr\""},
        BadCase{"bad_unknown_field", "/Root/Child#Probe", "\"cuont\""},
        BadCase{"bad_field_type", "/Root/Child#Probe.count", "whole number"},
        BadCase{"bad_vector_type", "/Root/Child#Probe.offset", "3 numbers"},
        BadCase{"bad_dangling_ref", "/Root/Child#Probe.target", "\"/Root/Missing\" names nothing in the scene (the field takes an object)"},
        BadCase{"bad_relative_ref", "/Root/Child#Probe.target", "\"./Nope\""},
        BadCase{"bad_ref_list", "/Root/Child#Probe.list[1]", "\"/Root/Gone\""},
        BadCase{"bad_ref_wrong_type", "/Root/Child#Probe.peer", "wrong type (the field takes a Probe)"},
        BadCase{"bad_ref_no_component", "/Root/Child#Probe.peer", "no component of the field's type (the field takes a Probe)"},
        BadCase{"bad_binding_op", "/Root/Child#Button.onClick[0]", "\"Explode\""},
        BadCase{"bad_binding_target", "/Root/Child#Button.onClick[0]", "\"/Root/Gone#Probe\""},
        BadCase{"bad_binding_no_component", "/Root/Child#Button.onClick[0]", "component"},
        BadCase{"bad_binding_flag", "/Root/Child#Button.onClick[0]", "setActive"},
        BadCase{"bad_delayed_call", "/Root/Child#Asker", "\"Finish\""},
        BadCase{"bad_prefab_missing", "/Root/Child.prefab", "\"NoSuchCrate\""},
        BadCase{"bad_prefab_fields", "/Root/Child.fields.Button", "no component"},
        BadCase{"bad_prefab_self", "/Root/Loop/Again.prefab", "\"SelfLoop\""},
        BadCase{"bad_prefab_mutual", "/Root/Loop/ToB/ToA.prefab", "\"PingA\""},
        BadCase{"bad_repeat_count", "/Root/Piece.repeat", "count"},
        BadCase{"bad_repeat_zero", "/Root/Piece.repeat", "count"},
        BadCase{"bad_repeat_step", "/Root/Piece.repeat", "step"},
        BadCase{"bad_repeat_shape", "/Root/Piece.repeat", "count"},
        BadCase{"bad_repeat_huge", "/Root/Piece.repeat", "10000"},
        BadCase{"bad_object_key", "/Root/Child", "\"positon\""},
        BadCase{"bad_position", "/Root/Child.position", "[x, y, z]"},
        BadCase{"bad_name_type", "/Root/5.name", "expected a string"},
        BadCase{"bad_shape_unknown", "/Root/Child#Renderer.shapes[1].shape", "\"hexagon\""},
        BadCase{"bad_shape_member", "/Root/Child#Renderer.shapes[1]", "\"position\""},
        BadCase{"bad_shape_material", "/Root/Child#Renderer.shapes[1].material", "\"sorl\""}),
    caseName);

// A file that cannot be parsed has no object path to report, so it does not fit the table above
// and is checked here by file name.
TEST_F(SceneLoads, FileThatIsNotJsonIsRefusedByName) {
    load("lifecycle");
    log().clear();
    ASSERT_TRUE(engine().scenes().loadScene("bad_syntax"));
    frames(1);
    auto errors = log().errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad_syntax.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos) << errors[0];
    EXPECT_EQ(scene().name(), "lifecycle");
}

TEST_F(SceneLoads, EveryBadFixtureIsInTheTable) {
    // A new bad_*.json without a row would be a check that never runs.
    size_t bad = 0;
    for (const auto& e : engine().scenes().buildList())
        if (e.name.rfind("bad_", 0) == 0) ++bad;
    // The table has 29 rows, and bad_syntax, which has its own test, makes 30. A new bad_ scene
    // needs a row and a higher number here.
    EXPECT_EQ(bad, 30u);
}

// ---- prefabs, repeat, references ----------------------------------------------------------

TEST_F(SceneLoads, PrefabInstancesTakeTheirOverrides) {
    load("prefabs");
    Probe& heavy = probe("/Heavy");
    EXPECT_EQ(object("/Heavy").tag, "Box");
    EXPECT_EQ(object("/Heavy").transform().localPosition, glm::vec3(5, 0, 0));
    EXPECT_EQ(heavy.count, 9);
    EXPECT_EQ(heavy.label, "crate") << "fields not overridden keep the prefab's values";
    EXPECT_FLOAT_EQ(heavy.level, 0.5f);
    EXPECT_NE(object("/Heavy").getComponent<eng::Image>(), nullptr);
    // Lid comes with the prefab and Extra from the instance: children given by an instance are
    // added to the prefab's and do not replace them.
    ASSERT_EQ(object("/Heavy").transform().children().size(), 2u);
    EXPECT_NE(scene().find("/Heavy/Lid"), nullptr);
    EXPECT_NE(scene().find("/Heavy/Extra"), nullptr);

    // Heavy's overrides did not leak into the prefab for the next instance.
    Probe& plain = probe("/Plain");
    EXPECT_EQ(plain.count, 1);
    // Plain gives the prefab's values back untouched: the position (0, 1, 0), a count of 1, no
    // Image and the single child Lid.
    EXPECT_EQ(object("/Plain").transform().localPosition, glm::vec3(0, 1, 0));
    EXPECT_EQ(object("/Plain").getComponent<eng::Image>(), nullptr);
    EXPECT_EQ(object("/Plain").transform().children().size(), 1u);
    EXPECT_NE(&plain, &heavy);
    // Each instance owns its children, so changing one Lid cannot touch the other.
    EXPECT_NE(&probe("/Plain/Lid"), &probe("/Heavy/Lid"));

    EXPECT_FALSE(object("/Asleep").activeSelf());
    // An instance that starts inactive gets no hook at all, not even onCreate.
    EXPECT_TRUE(journal().of("Asleep").empty());
}

// An instance reports its prefab's mistakes as its own, each key once and in key order, the
// same whether it is read over its prefab or built from a merged copy; lists that cannot be
// joined are refused, not thrown on.
TEST_F(SceneLoads, PrefabInstanceReportsEveryProblemOnceInKeyOrder) {
    // A sets its own colour and tag over those of the prefab Sloppy. Its colour is therefore
    // reported once, and its good tag hides the bad one that B and C inherit. B mixes mistakes of
    // its own with inherited ones, C aims at a child's component that is not there, and D joins a
    // list to something that is none.
    const auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "A", "prefab": "Sloppy", "zzz": 1, "colour": "blue", "positon": [1, 2, 3],
         "tag": "fine"},
        {"name": "B", "prefab": "Sloppy", "aaa": 1,
         "fields": {"Probe": {"label": "x"}, "Image": {}},
         "components": [{"type": "Probe", "levle": 2}]},
        {"name": "C", "prefab": "Sloppy", "fields": {"Lid#Probe": {}}},
        {"name": "D", "prefab": "NotAList", "components": [{"type": "Probe"}]}]})");
    // Within an object the order is fixed: entries of "fields" that match nothing, then unknown
    // keys, then bad values, then the components. Unknown keys come sorted, so A gives colour,
    // positon, zzz although it was written with zzz first.
    const Lines want{
        "t.json: /A: unknown key \"colour\"",
        "t.json: /A: unknown key \"positon\"",
        "t.json: /A: unknown key \"zzz\"",
        "t.json: /A.scale: expected [x, y, z] or one number",
        "t.json: /A#Probe: unknown field \"cuont\"",
        "t.json: /B.fields.Image: the prefab has no component of this type",
        "t.json: /B: unknown key \"aaa\"",
        "t.json: /B: unknown key \"colour\"",
        "t.json: /B.tag: expected a string",
        "t.json: /B.scale: expected [x, y, z] or one number",
        "t.json: /B#Probe: unknown field \"cuont\"",
        "t.json: /B#Probe: unknown field \"levle\"",
        "t.json: /C.fields.Lid#Probe: the prefab has no component of this type",
        "t.json: /C: unknown key \"colour\"",
        "t.json: /C.tag: expected a string",
        "t.json: /C.scale: expected [x, y, z] or one number",
        "t.json: /C#Probe: unknown field \"cuont\"",
        "t.json: /D.components: expected a list",
    };
    // The loader can read an instance over its prefab or build it from a merged copy. Both ways
    // must give the same lines in the same order, or messages would depend on a setting.
    for (bool copyEvery : {false, true}) {
        engine().loader().setCopyEveryInstance(copyEvery);
        // A fresh scene for each pass keeps objects of the first build from affecting the second.
        auto s = engine().newScene("t", 0);
        EXPECT_EQ(engine().loader().build(doc, *s, "t.json"), want) << "copy every: " << copyEvery;
    }
}

// Left and Right are two instances of one prefab inside the Shelf. The label given to Right must
// reach neither Left nor the Lid below Right.
TEST_F(SceneLoads, PrefabUsedTwiceInsideAnotherPrefab) {
    load("prefabs");
    EXPECT_EQ(probe("/Shelf/Left").label, "crate");
    EXPECT_EQ(probe("/Shelf/Right").label, "right");
    EXPECT_EQ(probe("/Shelf/Right/Lid").label, "lid");
    EXPECT_EQ(probe("/Shelf/Left/Lid").label, "lid");
}

TEST_F(SceneLoads, FieldsOverridesReachChildrenAndPrefabsInsidePrefabs) {
    load("prefabs");
    // "Right#Probe" joins the Shelf's own override of Right; "Left/Lid#Probe" goes through
    // the Crate instance into its child.
    EXPECT_EQ(probe("/Painted/Right").count, 4);
    // The count from Painted and the label from the Shelf both hold, so overrides from two levels
    // are merged field by field and the outer one does not wipe out the inner.
    EXPECT_EQ(probe("/Painted/Right").label, "right");
    EXPECT_EQ(probe("/Painted/Left/Lid").label, "painted lid");
    EXPECT_EQ(probe("/Painted/Right/Lid").label, "lid");
    EXPECT_EQ(probe("/Shelf/Left/Lid").label, "lid") << "the cached prefab is unchanged";
    EXPECT_EQ(probe("/Shelf/Right").count, 1);
}

TEST_F(SceneLoads, RepeatLaysOutNamedCopiesAlongTheStep) {
    load("repeat");
    const auto& row = object("/Row").transform().children();
    // Asserted first, because the loop indexes the row up to 3.
    ASSERT_EQ(row.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const std::string name = fmt::format("Piece ({})", i);
        EXPECT_EQ(row[static_cast<size_t>(i)]->object().name, name);
        // The first copy stands at (1, 0, 3) and each step adds 2 along x, so the four copies have
        // x = 1, 3, 5 and 7.
        EXPECT_EQ(row[static_cast<size_t>(i)]->localPosition, glm::vec3(1 + 2 * i, 0, 3)) << name;
        EXPECT_NE(row[static_cast<size_t>(i)]->object().getComponent<Probe>(), nullptr) << name;
    }
    // The numbered copies take the place of the object, so no "Piece" without a number is left for
    // a path to find.
    EXPECT_EQ(scene().find("/Row/Piece"), nullptr);
    EXPECT_EQ(journal().count("Piece (3):create"), 1u);
}

TEST_F(SceneLoads, RepeatGridGoesAlongRowsThenDown) {
    load("repeat");
    for (int i = 0; i < 6; ++i) {
        const std::string path = fmt::format("/Grid ({})", i);
        eng::SceneObject* o = scene().find(path);
        ASSERT_NE(o, nullptr) << path;
        // Three copies to a row: i % 3 is the column and the integer division i / 3 the row, with
        // rows 2 apart along z. Copy 4 therefore stands at (1, 0, 2).
        EXPECT_EQ(o->transform().localPosition, glm::vec3(i % 3, 0, 2 * (i / 3))) << path;
    }
    // Numbers start at 0, so the six copies end at "Grid (5)".
    EXPECT_EQ(scene().find("/Grid (6)"), nullptr);
}

TEST_F(SceneLoads, RepeatOfAPrefabStartsFromThePrefabsPosition) {
    load("repeat");
    EXPECT_EQ(object("/Crates (0)").transform().localPosition, glm::vec3(0, 1, 0));
    // The step is added to the position that the prefab brings along: (0, 1, 0) plus one step of 4
    // along z gives (0, 1, 4). Starting from the origin would lose the height of 1.
    EXPECT_EQ(object("/Crates (1)").transform().localPosition, glm::vec3(0, 1, 4));
    EXPECT_NE(scene().find("/Crates (1)/Lid"), nullptr);
}

TEST_F(SceneLoads, ReferencesByAbsoluteRelativeAndTypePaths) {
    load("refs");
    Probe& a = probe("/A");
    Probe& b = probe("/A/B");
    Probe& b2 = probe("/A/B2");
    Probe& d = probe("/D");
    // D does not exist yet when A is read, so references can be filled in only after the objects
    // they name have been made.
    EXPECT_EQ(a.target.get(), &object("/D")) << "a path to an object later in the file";
    EXPECT_EQ(b.target.get(), &object("/A/B/C")) << "./C";
    EXPECT_EQ(b.peer.get(), &a) << "/A#Probe";
    EXPECT_EQ(b2.peer.get(), &b2) << "#Probe alone is this object";
    EXPECT_EQ(b2.target.get(), &object("/A/B/C"));
    EXPECT_EQ(d.peer.get(), &b) << "a component field fed an object path takes its component";
    // A single copy of a repeat can be named by its numbered name, which ties such paths to the
    // "Name (i)" form.
    EXPECT_EQ(d.target.get(), &object("/Row/Piece (2)"));
    // The null entry keeps its place in the list, so the other entries hold the positions they
    // have in the file.
    ASSERT_EQ(b.list.size(), 4u);
    EXPECT_EQ(b.list[0].get(), &object("/A"));
    EXPECT_EQ(b.list[1].get(), &object("/A/B2")) << "../B2";
    EXPECT_EQ(b.list[2].get(), &object("/A/B")) << ".";
    EXPECT_FALSE(b.list[3]) << "null stays empty";
}

TEST_F(SceneLoads, ReferenceIntoThePersistentRoot) {
    load("refs");
    // Moves D out of the loaded scene, so the path used below has to be found in the persistent
    // one.
    object("/D").markPersistent();
    // A scene may name an object that an earlier scene made persistent.
    ASSERT_NE(engine().persistentScene().find("/D"), nullptr);
    // nlohmann turns a brace list into an object when every entry is a pair that starts with a
    // string, and into an array otherwise. The extra pair of braces is what makes "objects" and
    // "components" lists with one entry; without it they would become plain objects.
    nlohmann::json doc = {
        {"objects", {{{"name", "X"}, {"components", {{{"type", "Probe"}, {"target", "/D"}}}}}}}};
    // This scene is built by hand and is not in the build list, hence the index -1.
    auto fresh = engine().newScene("inline", -1);
    auto problems = engine().loader().build(doc, *fresh, "inline.json");
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    Probe* x = fresh->find("/X")->getComponent<Probe>();
    // The fresh scene holds just X, so "/D" cannot be found there and must come from the
    // persistent scene.
    EXPECT_EQ(x->target.get(), engine().persistentScene().find("/D"));
}

}  // namespace
}  // namespace enginetest
