// A save killed at a random moment: the file holds the record before it or the one it was
// writing, never a torn one, and the next start clears what the killed saves left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "../app/GameHarness.h"
#include "model/RecordStore.h"
#include "model/SaveGameData.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

size_t temporariesIn(const fs::path& dir) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".tmp";
    return n;
}

// The child saves coins = from, from + 1, ... and reports each finished save on `out`.
[[noreturn]] void saveForever(const fs::path& file, int32_t from, int out) {
    for (int32_t i = from;; ++i) {
        GameData g;
        g.coins = i;
        if (!saveRecordFile(file, g, nullptr)) ::_exit(3);
        if (::write(out, &i, sizeof i) != sizeof i) ::_exit(4);
    }
}

TEST(SaveCrash, EveryKillLeavesTheOldRecordOrTheNewOne) {
    const fs::path dir = test::freshDir("crash");
    const fs::path file = dir / SaveGameData::fileName;
    GameData first;
    first.coins = 0;
    ASSERT_TRUE(saveRecordFile(file, first, nullptr));

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pause(0, 4000);  // microseconds
    int32_t onDisk = 0;
    int kills = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (; kills < 150 && std::chrono::steady_clock::now() < deadline; ++kills) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            saveForever(file, onDisk + 1, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself: " << status;

        int32_t finished = onDisk, got = 0;
        while (::read(fds[0], &got, sizeof got) == sizeof got) finished = got;
        ::close(fds[0]);

        std::string why;
        auto record = loadRecordFile(file, &why);
        ASSERT_TRUE(record) << "after kill " << kills << ": " << why;
        // The last save that finished, or the one under way when the kill came.
        ASSERT_TRUE(record->coins == finished || record->coins == finished + 1)
            << "after kill " << kills << ": coins " << record->coins << ", last finished save "
            << finished;
        onDisk = record->coins;
    }
    EXPECT_GE(kills, 20);
    const size_t left = temporariesIn(dir);
    RecordProperty("temporaries_left_by_kills", static_cast<int>(left));

    test::Game g("crash", dir);
    g.start();
    EXPECT_EQ(temporariesIn(dir), 0u) << "the start left " << left << " leftovers";
    EXPECT_EQ(SaveGameData::instance->gameData.coins, onDisk);
}

}  // namespace
}  // namespace fd
