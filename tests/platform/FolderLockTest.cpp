// One owner per data folder, released however the owner ends.
#include "platform/storage/FolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "ScratchDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(FolderLock, ASecondOwnerIsRefusedUntilTheFirstLetsGo) {
    const enginetest::ScratchDir scratch("lock");
    const fs::path& dir = scratch.path();
    // Starts true so that a successful acquire has to write false itself.
    bool held = true;
    std::string why;
    auto first = FolderLock::acquire(dir, &held, &why);
    ASSERT_TRUE(first) << why;
    EXPECT_FALSE(held);

    auto second = FolderLock::acquire(dir, &held, &why);
    EXPECT_FALSE(second);
    EXPECT_TRUE(held);
    // Both attempts come from this process, so the owner named in the message is the test's own
    // process id. The lock therefore excludes a second holder even within one process.
    EXPECT_EQ(why, "the data folder " + dir.string() + " is in use by another copy of the game " +
                       "(process " + std::to_string(::getpid()) + ")");

    first.reset();
    EXPECT_TRUE(FolderLock::acquire(dir, &held, &why)) << why;
}

// A copy killed with no chance to clean up leaves no lock behind.
TEST(FolderLock, AKilledOwnerLeavesNoStaleLock) {
    const enginetest::ScratchDir scratch("lock-killed");
    const fs::path& dir = scratch.path();
    // The child writes one byte after its attempt, and the parent's read blocks until then, so the
    // parent never tries the folder before the child holds it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
        // Held by a local while the child pauses. SIGKILL runs no destructors, so only the
        // system's own cleanup can release it.
        auto lock = FolderLock::acquire(dir, nullptr, nullptr);
        char c = lock ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    bool held = false;
    std::string why;
    EXPECT_FALSE(FolderLock::acquire(dir, &held, &why));
    EXPECT_TRUE(held);
    EXPECT_NE(why.find("(process " + std::to_string(child) + ")"), std::string::npos) << why;

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been reaped by now, so its descriptors are closed and the folder must be free.
    EXPECT_TRUE(FolderLock::acquire(dir, &held, &why)) << why;
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace eng
