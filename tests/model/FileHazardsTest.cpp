// The save file's store against what a tester can put in its place: FIFOs, links, leftovers of
// killed saves, files that must be kept aside.
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "SaveFiles.h"
#include "model/RecordCodec.h"
#include "model/RecordStore.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileAside.h"

namespace fd {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::namesIn;
using test::readAll;
using test::writeRaw;

// The id of a process that has ended: a child that exits at once, reaped.
pid_t endedPid() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

using FileHazards = test::SaveFolder;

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

// The writer refuses what the reader refuses, through a link too. The device is a null
// device made in the test's folder (when the test may make one), never the machine's own.
TEST_F(FileHazards, ASaveRefusesAnythingButARegularFileAtTheTarget) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
    fs::create_symlink("fifo", dir / "to-fifo");
    fs::create_directory(dir / "folder");
    std::vector<std::pair<std::string, fs::file_type>> cases = {
        {"fifo", fs::file_type::fifo},
        {"to-fifo", fs::file_type::fifo},
        {"folder", fs::file_type::directory},
    };
    if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        fs::create_symlink(dir / "null", dir / "to-null");
        cases.push_back({"null", fs::file_type::character});
        cases.push_back({"to-null", fs::file_type::character});
    }
    for (const auto& [name, type] : cases) {
        SCOPED_TRACE(name);
        std::string why;
        EXPECT_FALSE(saveRecordFile(dir / name, GameData{}, &why));
        EXPECT_NE(
            why.find(type == fs::file_type::directory ? "is a folder" : "is not a regular file"),
            std::string::npos)
            << why;
        EXPECT_EQ(fs::status(dir / name).type(), type);
    }
    EXPECT_EQ(
        std::count_if(fs::directory_iterator(dir), fs::directory_iterator(),
                      [](const auto& e) { return e.path().filename().string().ends_with(".tmp"); }),
        0);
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

// A live process that got the id of a killed writer: its start after the file was last
// written shows it is not the writer. A live writer's own file stays.
TEST_F(FileHazards, ALeftoverWhoseIdNowBelongsToALaterProcessIsRemoved) {
    pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    const std::string hex = "0123456789abcdef";
    const fs::path old = dir / fmt::format(".GameData.{}.{}.tmp", child, hex);
    const fs::path fresh = dir / fmt::format(".GameData.{}.{}.tmp", child, "fedcba9876543210");
    writeRaw(old, {1});
    writeRaw(fresh, {2});
    // Written an hour before the child started: not the child's.
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(1));

    auto removed = eng::removeStaleTemporaries(file);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], old);
    EXPECT_TRUE(fs::exists(fresh));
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
