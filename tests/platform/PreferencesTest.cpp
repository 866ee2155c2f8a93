// The preferences store: a JSON file in the data folder that survives restarts and never
// stops the game when it is broken.
#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <sstream>

#include "EngineHarness.h"
#include "platform/Log.h"

namespace enginetest {
namespace {

std::string readText(const fs::path& p) {
    // Binary mode keeps line endings and control bytes as they are on disk.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& p, const std::string& text) {
    // trunc drops the earlier content, so a test can lay a broken file over a good one.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// The paths here must match the folder the harness gives its engine, because the tests plant and
// read files behind the engine's back.
class PrefsStore : public EngineTest {
  protected:
    fs::path file() const { return engine_dir() / "preferences.json"; }
    fs::path engine_dir() const { return scratch() / "data"; }
};

TEST_F(PrefsStore, ValuesSurviveARestart) {
    auto& p = engine().prefs();
    p.setInt("quality", 2);
    p.setFloat("music", 0.75f);
    p.setString("player", "Ada \"the\" farmer");
    p.setInt("gone", 1);
    p.deleteKey("gone");
    // Asserted, so that a failed write stops the test here instead of showing up as wrong values
    // after the restart.
    ASSERT_TRUE(p.save());

    start(1280, 720);  // a new engine on the same data folder
    // The store is fetched again because p belongs to the engine that start() replaced.
    auto& q = engine().prefs();
    EXPECT_EQ(q.getInt("quality"), 2);
    EXPECT_FLOAT_EQ(q.getFloat("music"), 0.75f);
    EXPECT_EQ(q.getString("player"), "Ada \"the\" farmer");
    EXPECT_FALSE(q.hasKey("gone"));
    EXPECT_TRUE(log().errors().empty());
}

TEST_F(PrefsStore, MissingKeysAndOtherTypesGiveTheFallback) {
    auto& p = engine().prefs();
    p.setInt("count", 3);
    p.setString("name", "x");
    p.setFloat("ratio", 0.5f);
    EXPECT_EQ(p.getInt("missing", -4), -4);
    EXPECT_EQ(p.getInt("name", 9), 9);
    // The conversion goes one way: count, stored as the int 3, reads as 3.0f below, while ratio,
    // stored as 0.5f, gives the fallback 9 here.
    EXPECT_EQ(p.getInt("ratio", 9), 9) << "a float is not read as an int";
    EXPECT_EQ(p.getString("count", "fb"), "fb");
    EXPECT_FLOAT_EQ(p.getFloat("count", 0.0f), 3.0f) << "an int reads as a float";
    EXPECT_FLOAT_EQ(p.getFloat("name", 1.5f), 1.5f);
}

TEST_F(PrefsStore, SavingReplacesTheFileWithoutLeavingTemporaries) {
    engine().prefs().setInt("a", 1);
    ASSERT_TRUE(engine().prefs().save());
    engine().prefs().setInt("a", 2);
    ASSERT_TRUE(engine().prefs().save());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(engine_dir())) names.push_back(e.path().filename());
    // directory_iterator has no fixed order, so the names are sorted before the comparison. The
    // exact list is what catches a leftover temporary file next to the log and the store.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"log.txt", "preferences.json"}));
    auto j = nlohmann::json::parse(readText(file()));
    // Compares the whole document, so a stray extra key fails as well as a stale value of 1.
    EXPECT_EQ(j, (nlohmann::json{{"a", 2}}));
}

struct BrokenCase {
    const char* name;
    // A std::string and not a char pointer, because the Binary case begins with a zero byte that
    // would end a C string at once.
    std::string content;
};

// Builds the log and the store directly, without an engine, so the error count holds nothing but
// what the store reports.
class BrokenPrefs : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPrefs, LoggedOnceAndTheStoreStartsEmpty) {
    ScratchDir dir;
    // With an empty path, file would become a bare relative name and the test would write into the
    // working directory.
    ASSERT_FALSE(dir.path().empty());
    const fs::path file = dir.path() / "preferences.json";
    writeText(file, GetParam().content);

    eng::Log log(false, {});
    // Capturing starts before the store is built, so an error reported by its constructor is
    // counted too.
    auto cap = log.capture();
    eng::Preferences p(file, log);
    EXPECT_FALSE(p.hasKey("a"));
    EXPECT_EQ(p.getInt("a", 7), 7);
    EXPECT_EQ(p.getString("b", "fb"), "fb");
    auto errors = cap->errors();
    // Three reads have gone by, yet there is one error: a broken file is reported once and not
    // again at each lookup.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

    // The next save mends the file.
    p.setInt("a", 1);
    ASSERT_TRUE(p.save());
    eng::Preferences again(file, log);
    EXPECT_EQ(again.getInt("a"), 1);
    // Still the one error from the first opening, which shows that the saved file was read back
    // without complaint.
    EXPECT_EQ(cap->errors().size(), 1u);
}

// Array, String and Huge are well-formed JSON, so being parseable is not enough to be accepted.
// Array and String have no object at the top, and Huge holds a string of 2 << 20 = 2,097,152
// characters. Binary passes its length of 4 explicitly to keep the leading zero byte.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenPrefs,
    ::testing::Values(BrokenCase{"NotJson", "{quality: 2"},
                      BrokenCase{"Truncated", "{\"a\": 1, \"b\""}, BrokenCase{"Empty", ""},
                      BrokenCase{"Array", "[1, 2, 3]"}, BrokenCase{"String", "\"a\""},
                      BrokenCase{"Binary", std::string("\0\xff\x01{", 4)},
                      BrokenCase{"Huge", "{\"a\": \"" + std::string(2 << 20, 'x') + "\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStore, BrokenFileAtStartUpIsLoggedOnceInTheEngineLog) {
    writeText(file(), "{oops");
    start(1280, 720);
    EXPECT_FALSE(engine().prefs().hasKey("oops"));
    // The lines must reach log.txt before it is read from disk below.
    engine().log().flush();
    std::string text = readText(engine_dir() / "log.txt");
    std::istringstream in(text);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("preferences") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u) << text;
}

}  // namespace
}  // namespace enginetest
