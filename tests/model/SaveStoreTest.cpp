// The progress file at start-up and at the save points, read and written as the game does:
// a save it cannot read is kept aside, never replaced; a failed save is shown and keeps the
// old record.
#include <fmt/format.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "../app/GameHarness.h"
#include "SaveFiles.h"
#include "frontend/SaveNotice.h"
#include "model/RecordCodec.h"
#include "model/RecordStore.h"
#include "model/SaveGameData.h"
#include "platform/ui/Image.h"

namespace fd {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::fixture;
using test::readAll;
using test::writeRaw;

std::vector<fs::path> keptAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("GameData.unreadable-", 0) == 0)
            out.push_back(e.path());
    return out;
}

size_t linesContaining(const eng::LogCapture& log, const std::string& text) {
    size_t n = 0;
    for (const auto& l : log.lines()) n += l.text.find(text) != std::string::npos;
    return n;
}

Bytes finishedWithAFlippedByte() {
    Bytes b = fixture("finished.bin");
    b[0x60] ^= 0x01;  // inside the class name
    return b;
}

struct Unreadable {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<void(const fs::path&)> checkKept;  // on the path it was moved to
};

class UnreadableSave : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableSave, IsKeptAsideBeforeTheFirstSaveOverIt) {
    const Unreadable& c = GetParam();
    fs::path dir = test::freshDir("unreadable");
    c.make(dir / "GameData");
    test::Game g("unreadable", dir);
    g.start();
    EXPECT_EQ(SaveGameData::instance->gameData, GameData{}) << "plays on the defaults";
    EXPECT_TRUE(keptAside(dir).empty()) << "nothing moves before a save";

    GameData progress;
    progress.coins = 4321;
    SaveGameData::BinarySaveData(progress);
    auto kept = keptAside(dir);
    ASSERT_EQ(kept.size(), 1u);
    c.checkKept(kept[0]);
    EXPECT_EQ(linesContaining(*g.log, kept[0].string()), 1u) << "one line names the kept file";
    std::string why;
    auto saved = loadRecordFile(dir / "GameData", &why);
    ASSERT_TRUE(saved) << why;
    EXPECT_EQ(saved->coins, 4321);
    EXPECT_FALSE(SaveGameData::instance->saveFailed());

    SaveGameData::BinarySaveData(progress);  // later saves just save
    EXPECT_EQ(keptAside(dir).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableSave,
    ::testing::Values(
        Unreadable{"truncated", [](const fs::path& p) { writeRaw(p, fixture("truncated.bin")); },
                   [](const fs::path& k) { EXPECT_EQ(readAll(k), fixture("truncated.bin")); }},
        Unreadable{"other_class",
                   [](const fs::path& p) { writeRaw(p, fixture("other-class.bin")); },
                   [](const fs::path& k) { EXPECT_EQ(readAll(k), fixture("other-class.bin")); }},
        Unreadable{"finished_with_a_flipped_byte",
                   [](const fs::path& p) { writeRaw(p, finishedWithAFlippedByte()); },
                   [](const fs::path& k) { EXPECT_EQ(readAll(k), finishedWithAFlippedByte()); }},
        Unreadable{"folder",
                   [](const fs::path& p) {
                       fs::create_directory(p);
                       writeRaw(p / "inside", {1});
                   },
                   [](const fs::path& k) { EXPECT_EQ(readAll(k / "inside"), Bytes{1}); }},
        Unreadable{"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); },
                   [](const fs::path& k) {
                       struct stat st {};
                       ASSERT_EQ(::lstat(k.c_str(), &st), 0);
                       EXPECT_TRUE(S_ISFIFO(st.st_mode));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// What the standard serialiser reads, the game reads: nothing is refused or moved.
TEST(SaveStore, RecordsTheStandardReaderAcceptsArePlayed) {
    for (auto [name, at, value] :
         {std::tuple{"bool byte 2", 0x130, 2}, {"minor version 1", 13, 1}}) {
        SCOPED_TRACE(name);
        fs::path dir = test::freshDir("lenient");
        Bytes b = fixture("progress.bin");
        b[static_cast<size_t>(at)] = static_cast<uint8_t>(value);
        writeRaw(dir / "GameData", b);
        test::Game g("lenient", dir);
        g.start();
        EXPECT_EQ(SaveGameData::instance->gameData.coins, -250);
        EXPECT_TRUE(SaveGameData::instance->gameData.termsAccepted);
        EXPECT_TRUE(g.log->errors().empty()) << g.log->errors().front();
        SaveGameData::BinarySaveData(SaveGameData::instance->gameData);
        EXPECT_TRUE(keptAside(dir).empty());
        EXPECT_EQ(readAll(dir / "GameData"), fixture("progress.bin"));
    }
}

TEST(SaveStore, StartUpRemovesTheLeftoversOfKilledSavesOnly) {
    fs::path dir = test::freshDir("stale");
    const std::string stale = ".GameData.999999999.0123456789abcdef.tmp";  // above any pid
    const std::string live = fmt::format(".GameData.{}.0123456789abcdef.tmp", ::getpid());
    for (const auto& n : {stale, live, std::string("GameData.tmp")}) writeRaw(dir / n, {1});
    test::Game g("stale", dir);
    g.start();
    EXPECT_FALSE(fs::exists(dir / stale));
    EXPECT_TRUE(fs::exists(dir / live));
    EXPECT_TRUE(fs::exists(dir / "GameData.tmp"));
}

// A write past a file size limit fails like a full disk: the old record stays on disk and
// in memory, and the player is told.
TEST(SaveStore, AFailedSaveKeepsTheOldRecordAndTellsThePlayer) {
    test::Game g("fail");
    g.start();
    GameData old;
    old.coins = 12;
    SaveGameData::BinarySaveData(old);
    const Bytes before = readAll(g.dir / "GameData");
    ASSERT_EQ(before, encodeGameData(old));

    GameData next = old;
    next.coins = 13;
    SaveGameData::instance->gameData = next;
    struct rlimit was {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = was;
    tiny.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    SaveGameData::BinarySaveData(next);
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(SaveGameData::instance->saveFailed());
    EXPECT_NE(SaveGameData::instance->firstFailure().find("File too large"), std::string::npos)
        << SaveGameData::instance->firstFailure();
    EXPECT_EQ(readAll(g.dir / "GameData"), before);
    EXPECT_EQ(SaveGameData::instance->gameData, next) << "the game plays on with its progress";
    EXPECT_EQ(linesContaining(*g.log, "GameData: not saved"), 1u);
    for (const auto& e : fs::directory_iterator(g.dir))
        EXPECT_NE(e.path().extension(), ".tmp") << "left " << e.path();

    auto* notice = g.engine->persistentScene().findByName(SaveNotice::objectName);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    auto* panel = notice->getComponent<SaveNotice>();
    EXPECT_EQ(panel->headline->text, "Progress could not be saved");
    EXPECT_EQ(panel->detail->text, "File too large");
    const int framesShown = static_cast<int>(SaveNotice::shownSeconds * 60);
    g.frames(framesShown / 2);
    EXPECT_TRUE(notice->activeInHierarchy());
    g.frames(framesShown);
    EXPECT_FALSE(notice->activeInHierarchy()) << "the notice goes by itself";
}

}  // namespace
}  // namespace fd
