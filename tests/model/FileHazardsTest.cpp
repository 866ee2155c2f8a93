// The save file's store against what a tester can put in its place: FIFOs, links, leftovers of
// killed saves, files that must be kept aside.
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "model/RecordCodec.h"
#include "model/RecordStore.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileAside.h"

namespace fd {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeRaw(const fs::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The id of a process that has ended: a child that exits at once, reaped.
pid_t endedPid() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

class FileHazards : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "fd-hazards-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "GameData";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    fs::path file;
};

// Opening a FIFO for reading waits for a writer. A read that does so is released here by a
// writer, so that the test fails instead of hanging.
TEST_F(FileHazards, AFifoInPlaceOfTheFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
    std::atomic<bool> done{false};
    std::string why;
    bool loaded = true;
    std::thread reader([&] {
        loaded = loadRecordFile(file, &why).has_value();
        done = true;
    });
    for (int i = 0; i < 300 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool hung = !done;
    if (hung) {
        int w = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) ::close(w);
    }
    reader.join();
    EXPECT_FALSE(hung) << "reading a FIFO blocked";
    EXPECT_FALSE(loaded);
    EXPECT_EQ(why, "cannot read: is not a regular file");
}

TEST_F(FileHazards, ASaveThroughALinkReplacesItsTargetAndKeepsTheLink) {
    fs::create_directory(dir / "real");
    writeRaw(dir / "real" / "save.bin", encodeGameData(GameData{}));
    fs::create_symlink("real/save.bin", file);  // relative, as a player would make it
    GameData g;
    g.coins = 77;
    std::string why;
    ASSERT_TRUE(saveRecordFile(file, g, &why)) << why;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(fs::read_symlink(file), "real/save.bin");
    EXPECT_EQ(readAll(dir / "real" / "save.bin"), encodeGameData(g));
    EXPECT_EQ(namesIn(dir / "real"), std::vector<std::string>{"save.bin"});
    EXPECT_EQ(loadRecordFile(file, &why)->coins, 77);
}

TEST_F(FileHazards, ALinkLoopFailsWithAReason) {
    fs::create_symlink("GameData", file);
    std::string why;
    EXPECT_FALSE(saveRecordFile(file, GameData{}, &why));
    EXPECT_NE(why.find("symbolic links"), std::string::npos) << why;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
}

TEST_F(FileHazards, OnlyTheLeftoversOfEndedSavesAreRemoved) {
    const pid_t ended = endedPid();
    const std::string hex = "0123456789abcdef";
    const std::string stale = fmt::format(".GameData.{}.{}.tmp", ended, hex);
    const std::vector<std::string> kept = {
        fmt::format(".GameData.{}.{}.tmp", ::getpid(), hex),  // a save of a live process
        fmt::format(".GameData.{}.{}.tmp", ended, "0123"),    // not a name the store makes
        fmt::format(".GameData.{}.{}.tmp.bak", ended, hex),
        fmt::format(".GameDataX.{}.{}.tmp", ended, hex),
        fmt::format(".preferences.json.{}.{}.tmp", ended, hex),
        fmt::format("GameData.{}.{}.tmp", ended, hex),
        "GameData",
        "notes.tmp",
    };
    writeRaw(dir / stale, {1});
    for (const auto& name : kept) writeRaw(dir / name, {2});
    fs::create_directory(dir / fmt::format(".GameData.{}.{}.tmp", ended, "fedcba9876543210"));

    auto removed = eng::removeStaleTemporaries(file);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].filename(), stale);
    std::vector<std::string> left = kept;
    left.push_back(fmt::format(".GameData.{}.{}.tmp", ended, "fedcba9876543210"));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(namesIn(dir), left);
}

TEST_F(FileHazards, MovingAsideKeepsTheBytesUnderANewName) {
    const Bytes content = {0xde, 0xad, 0xbe, 0xef};
    std::vector<fs::path> moved;
    for (int i = 0; i < 3; ++i) {  // the same second: the names must still differ
        writeRaw(file, content);
        fs::path to;
        std::string why;
        ASSERT_TRUE(eng::moveAside(file, "unreadable", &to, &why)) << why;
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(readAll(to), content);
        EXPECT_EQ(to.parent_path(), dir);
        EXPECT_EQ(to.filename().string().rfind("GameData.unreadable-", 0), 0u) << to;
        moved.push_back(to);
    }
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_NE(moved[1], moved[2]);
    EXPECT_EQ(readAll(moved[0]), content);
}

TEST_F(FileHazards, MovingAsideThroughALinkMovesItsTarget) {
    writeRaw(dir / "target", {5});
    fs::create_symlink("target", file);
    fs::path to;
    std::string why;
    ASSERT_TRUE(eng::moveAside(file, "unreadable", &to, &why)) << why;
    EXPECT_EQ(to.filename().string().rfind("target.unreadable-", 0), 0u) << to;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(readAll(to), Bytes{5});
}

}  // namespace
}  // namespace fd
