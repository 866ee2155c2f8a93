// The progress file at start-up and at the save points, read and written as the game does:
// a save it cannot read is kept aside, never replaced; a failed save is shown and keeps the
// old record.
#include <fcntl.h>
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

// The rfind with position 0 is a starts-with test, so a name that merely contains the prefix
// further on does not count. The folder must exist, or the iterator throws. The order of the
// result is unspecified, which does no harm while the tests expect at most one entry.
std::vector<fs::path> keptAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("GameData.unreadable-", 0) == 0)
            out.push_back(e.path());
    return out;
}

// Counts lines, not occurrences: a line that holds the text twice still adds 1.
size_t linesContaining(const eng::LogCapture& log, const std::string& text) {
    size_t n = 0;
    for (const auto& l : log.lines()) n += l.text.find(text) != std::string::npos;
    return n;
}

// Changes a copy in memory, never the fixture on disk. It gives the same bytes on each call, which
// the table below relies on: one call writes the file and a second one says what the kept file
// must hold.
Bytes finishedWithAFlippedByte() {
    Bytes b = fixture("finished.bin");
    b[0x60] ^= 0x01;  // inside the class name
    return b;
}

// One row of the table: `make` puts something unreadable at the save's path, and `checkKept`
// proves that the same thing, unchanged, now stands at its new path.
struct Unreadable {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<void(const fs::path&)> checkKept;  // on the path it was moved to
};

class UnreadableSave : public ::testing::TestWithParam<Unreadable> {};

// Follows one bad save through a whole run: the start falls back to the defaults and touches
// nothing, the first save moves the old entry aside and writes its own, and the second save finds
// a good file and moves nothing.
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
    // The search text is the full path of the kept file, so a line that only reports the bad save
    // without saying where it went does not satisfy this.
    EXPECT_EQ(linesContaining(*g.log, kept[0].string()), 1u) << "one line names the kept file";
    std::string why;
    auto saved = loadRecordFile(dir / "GameData", &why);
    ASSERT_TRUE(saved) << why;
    EXPECT_EQ(saved->coins, 4321);
    EXPECT_FALSE(SaveGameData::instance->saveFailed());

    // A second entry here would mean that the store treats the file it has just written as
    // unreadable too.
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
                       // A file cannot be renamed over a folder, so the save succeeds only if the
                       // folder is moved away first. The file inside shows that the folder was
                       // moved with its contents and not made anew.
                       fs::create_directory(p);
                       writeRaw(p / "inside", {1});
                   },
                   [](const fs::path& k) { EXPECT_EQ(readAll(k / "inside"), Bytes{1}); }},
        Unreadable{"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); },
                   [](const fs::path& k) {
                       // Opening a FIFO for reading waits for a writer, so readAll would hang
                       // here. lstat looks at the entry itself without opening it.
                       struct stat st {};
                       ASSERT_EQ(::lstat(k.c_str(), &st), 0);
                       EXPECT_TRUE(S_ISFIFO(st.st_mode));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// What the standard serialiser reads, the game reads: nothing is refused or moved.
TEST(SaveStore, RecordsTheStandardReaderAcceptsArePlayed) {
    // Each row is a label, the offset of the byte to change in progress.bin and its new value. The
    // first element spells out std::tuple because the braces of the second give the compiler no
    // type to deduce.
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
        // The record goes back unchanged, yet the file must change: the altered byte is gone and
        // the result equals progress.bin again. So the reader takes the odd byte in, and the
        // writer puts out the usual form.
        SaveGameData::BinarySaveData(SaveGameData::instance->gameData);
        EXPECT_TRUE(keptAside(dir).empty());
        EXPECT_EQ(readAll(dir / "GameData"), fixture("progress.bin"));
    }
}

// The number in a temporary's name is a process id. The first name belongs to no running process
// and goes. The second carries the id of this very process, so it could be a save under way and
// stays. The third does not have the pattern at all and is not the game's to delete.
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

// Every scene change saves, mostly the record the completion saved already: the file is left
// alone only while it is the very one this run wrote (and synced) and holds that record.
struct SaveAgain {
    const char* name;
    std::function<void(const fs::path&)> meddle;  // with the file, between the two saves
    int32_t coins;                                // of the second save; the first saved 12
    // True if the second save must put a new file in place, even where the bytes come out the
    // same.
    bool rewritten;
};

class SavedAgain : public ::testing::TestWithParam<SaveAgain> {};

// Saves 12 coins, lets the case meddle with the file, then saves again. The contents must be right
// in every case; whether the file was rewritten shows in its identity, because equal bytes alone
// cannot tell a kept file from a new one.
TEST_P(SavedAgain, KeepsTheFileOnlyWhileItHoldsTheRecordAlready) {
    const SaveAgain& c = GetParam();
    test::Game g("again");
    g.start();
    const fs::path file = g.dir / "GameData";
    GameData first;
    first.coins = 12;
    SaveGameData::BinarySaveData(first);
    c.meddle(file);
    // The link holds on to the file there now, so a rewrite cannot reuse its inode.
    const fs::path before = g.dir / "before";
    if (fs::exists(file)) fs::create_hard_link(file, before);
    GameData next = first;
    next.coins = c.coins;
    SaveGameData::BinarySaveData(next);
    EXPECT_EQ(readAll(file), encodeGameData(next));
    // Equivalent means that both names lead to the same inode, so the file was left alone. In the
    // "removed" case no link was made, the left side is false, and that agrees with rewritten =
    // true.
    EXPECT_EQ(fs::exists(before) && fs::equivalent(file, before), !c.rewritten);
    EXPECT_FALSE(SaveGameData::instance->saveFailed());
}

// Put in place by another program, which may not have synced it.
void replaceWith(const fs::path& file, const Bytes& bytes) {
    // The rename puts a different inode under the same path, which a plain overwrite would not do.
    // A caller may pass readAll(file) as the bytes, since the argument is read before anything is
    // written.
    writeRaw(file.string() + ".new", bytes);
    fs::rename(file.string() + ".new", file);
}

Bytes withCoins(int32_t coins) {
    GameData g;
    g.coins = coins;
    return encodeGameData(g);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SavedAgain,
    ::testing::Values(SaveAgain{"untouched", [](const fs::path&) {}, 12, false},
                      SaveAgain{"another_record", [](const fs::path&) {}, 13, true},
                      SaveAgain{"removed", [](const fs::path& f) { fs::remove(f); }, 12, true},
                      SaveAgain{"replaced_by_other_bytes",
                                [](const fs::path& f) { replaceWith(f, withCoins(99)); }, 12, true},
                      SaveAgain{"replaced_by_the_same_bytes",
                                [](const fs::path& f) { replaceWith(f, readAll(f)); }, 12, true},
                      // Same size, and the clock put back: only the bytes tell.
                      SaveAgain{"edited_in_place",
                                [](const fs::path& f) {
                                    // The times must be taken before the write, which changes
                                    // them. writeRaw truncates the existing file and so keeps its
                                    // inode; together with the restored times, a check of
                                    // identity, size and modification time would see no
                                    // difference.
                                    struct stat st {};
                                    ASSERT_EQ(::stat(f.c_str(), &st), 0);
                                    writeRaw(f, withCoins(99));
                                    const struct timespec times[2] = {st.st_atim, st.st_mtim};
                                    ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
                                },
                                12, true}),
    [](const auto& info) { return std::string(info.param.name); });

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
    // Set by hand before the save, so that the check further down can tell whether a failed save
    // rolls the running game back to 12 coins.
    SaveGameData::instance->gameData = next;
    struct rlimit was {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    // By default SIGXFSZ ends the process. Once ignored, the write returns the error EFBIG
    // instead, whose text is "File too large".
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. Without privileges a lowered hard limit could not be raised
    // again, and the rest of the test program would be stuck with 16 bytes per file. Both settings
    // are put back before the checks, so that a failing check cannot leave them behind.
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
    // The failed save must also clean up its own half-written temporary.
    for (const auto& e : fs::directory_iterator(g.dir))
        EXPECT_NE(e.path().extension(), ".tmp") << "left " << e.path();

    auto* notice = g.engine->persistentScene().findByName(SaveNotice::objectName);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    auto* panel = notice->getComponent<SaveNotice>();
    EXPECT_EQ(panel->headline->text, "Progress could not be saved");
    EXPECT_EQ(panel->detail->text, "File too large");
    // Counts 60 frames to the second. Were the notice shown for 4 seconds, this would be 240:
    // after 120 frames it must still be there, and after 240 more, 360 in all, it must be gone.
    const int framesShown = static_cast<int>(SaveNotice::shownSeconds * 60);
    g.frames(framesShown / 2);
    EXPECT_TRUE(notice->activeInHierarchy());
    g.frames(framesShown);
    EXPECT_FALSE(notice->activeInHierarchy()) << "the notice goes by itself";
}

}  // namespace
}  // namespace fd
