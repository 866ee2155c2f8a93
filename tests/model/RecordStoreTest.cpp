/*
 * Checks saving and loading the record as a file, and the atomic write and bounded read beneath
 * it. Each test works in the fixture's folder, and many finish by listing it, so a temporary file
 * left behind by a save fails them. Loading has three outcomes that the tests keep apart: a
 * record, no file (nothing, with an empty reason), and a file that can't be used (nothing, with a
 * reason). The failure tests also check that the old content survives.
 */
#include "model/RecordStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "SaveFiles.h"
#include "model/RecordCodec.h"
#include "platform/storage/AtomicFile.h"

namespace fd {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::fixture;
using test::namesIn;
using test::readAll;
using test::writeRaw;

using RecordStoreDir = test::SaveFolder;

// Must differ from a default record, because the race test below tells its two writers apart by
// content.
GameData someProgress() {
    GameData g;
    g.modeUnlocked = 3;
    g.coins = -77;
    g.musicVolume = 0.8f;
    g.termsAccepted = true;
    return g;
}

using RecordStore = RecordStoreDir;

TEST_F(RecordStore, MissingFileIsNothingWithoutAReason) {
    // Filled beforehand to show that the load clears it. An empty reason is how a caller tells a
    // missing file from a bad one.
    std::string why = "stale";
    EXPECT_FALSE(fileExists(file));
    EXPECT_FALSE(loadRecordFile(file, &why));
    EXPECT_EQ(why, "");
}

TEST_F(RecordStore, SavedRecordLoadsBackAndHasTheCodecBytes) {
    std::string why;
    ASSERT_TRUE(saveRecordFile(file, someProgress(), &why)) << why;
    EXPECT_TRUE(fileExists(file));
    EXPECT_EQ(readAll(file), encodeGameData(someProgress()));
    auto g = loadRecordFile(file, &why);
    ASSERT_TRUE(g) << why;
    EXPECT_EQ(*g, someProgress());
}

TEST_F(RecordStore, SaveOverALongerFileLeavesNoOldBytes) {
    writeRaw(file, Bytes(4096, 0xab));
    std::string why;
    ASSERT_TRUE(saveRecordFile(file, GameData{}, &why)) << why;
    // Compares the whole file, because loading it would ignore a leftover tail.
    EXPECT_EQ(readAll(file), fixture("default.bin"));
}

TEST_F(RecordStore, SavesLeaveNoTemporaryFiles) {
    for (int i = 0; i < 5; ++i) {
        GameData g;
        g.coins = i;
        ASSERT_TRUE(saveRecordFile(file, g, nullptr));
    }
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"GameData"});
}

TEST_F(RecordStore, BadFilesAreRefusedWithAReason) {
    Bytes trailing = fixture("progress.bin");
    // A valid record padded to 65537 bytes, one past the cap, so its size is the sole ground for
    // refusal.
    trailing.resize(kMaxRecordFileBytes + 1, 0);
    struct Case {
        const char* name;
        Bytes content;
        // The start of the reason separates a file that could not be read from one that was read
        // but does not decode.
        const char* reasonStart;
    };
    const std::vector<Case> cases = {
        {"other class", fixture("other-class.bin"), "not a progress record: holds an object of"},
        {"truncated", fixture("truncated.bin"), "not a progress record: truncated at byte 150"},
        {"empty", {}, "not a progress record: truncated at byte 0"},
        {"past the size cap", trailing, "cannot read: is 65537 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(file, c.content);
        std::string why;
        EXPECT_FALSE(loadRecordFile(file, &why));
        EXPECT_EQ(why.rfind(c.reasonStart, 0), 0u) << why;
    }
}

TEST_F(RecordStore, TrailingBytesWithinTheCapAreIgnored) {
    Bytes data = fixture("finished.bin");
    data.resize(data.size() + 1000, 0x5a);
    writeRaw(file, data);
    std::string why;
    auto g = loadRecordFile(file, &why);
    ASSERT_TRUE(g) << why;
    EXPECT_EQ(g->modeUnlocked, 10);
}

TEST_F(RecordStore, AFolderInPlaceOfTheFileCannotBeRead) {
    fs::create_directory(file);
    std::string why;
    // A folder counts as existing, so the failed load has to give a reason and can't pass for a
    // missing file.
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(loadRecordFile(file, &why));
    EXPECT_EQ(why.rfind("cannot read:", 0), 0u) << why;
}

// Readers racing two writers must only ever see one whole record or the other: a save that
// truncated and rewrote in place would show empty or torn files here.
TEST_F(RecordStore, ConcurrentReadersNeverSeeATornFile) {
    GameData a;
    GameData b = someProgress();
    // Puts a whole record in place before the threads start, so the reader can't find the file
    // missing.
    ASSERT_TRUE(saveRecordFile(file, a, nullptr));
    std::atomic<bool> stop{false};
    // Failures are counted in the writer threads and checked by the main thread after the joins.
    std::atomic<int> writeFailures{0};
    auto writer = [&](const GameData& g) {
        for (int i = 0; i < 300; ++i) {
            if (!saveRecordFile(file, g, nullptr)) ++writeFailures;
        }
    };
    std::thread wa(writer, a);
    std::thread wb(writer, b);
    std::thread reader([&] {
        // A failed assertion here leaves only this lambda; the writers still finish and the joins
        // below still return.
        while (!stop) {
            std::string why;
            auto g = loadRecordFile(file, &why);
            ASSERT_TRUE(g) << why;
            ASSERT_TRUE(*g == a || *g == b);
        }
    });
    wa.join();
    wb.join();
    // Set after both writers have ended, so the reader keeps running for as long as they write.
    stop = true;
    reader.join();
    EXPECT_EQ(writeFailures, 0);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"GameData"});
}

using RecordStoreAtomicFile = RecordStoreDir;

TEST_F(RecordStoreAtomicFile, FailedReplaceLeavesTheTargetAndNoTemporaryFile) {
    writeRaw(file, {1, 2, 3});
    // A file size limit fails the write of the temporary, even for root.
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = before;
    // Lowers only the soft limit. The hard limit stays, so the old value can be restored without
    // privileges.
    tight.rlim_cur = 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    std::string why;
    // 64 bytes against a limit of 2, so the temporary file can't be completed and must not replace
    // the target.
    const bool saved = eng::writeFileAtomic(file, Bytes(64, 9), &why);
    ::setrlimit(RLIMIT_FSIZE, &before);
    // The limit and the signal handler apply to the whole process, so both are restored before the
    // checks, which may themselves need to write output.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_NE(why.find("write failed"), std::string::npos) << why;
    EXPECT_EQ(readAll(file), (Bytes{1, 2, 3}));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"GameData"});
}

TEST_F(RecordStoreAtomicFile, MissingFolderFailsWithAReason) {
    std::string why;
    EXPECT_FALSE(eng::writeFileAtomic(dir / "no" / "GameData", Bytes{1}, &why));
    EXPECT_FALSE(why.empty());
    // The missing folder must not be created as a side effect.
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{});
}

TEST_F(RecordStoreAtomicFile, EmptyContentMakesAnEmptyFile) {
    writeRaw(file, Bytes(100, 1));
    ASSERT_TRUE(eng::writeFileAtomic(file, {}, nullptr));
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(RecordStoreAtomicFile, ReadsUpToTheLimitAndNoFurther) {
    Bytes data(1000);
    // The bytes vary with their position, so lost or shifted data shows in the comparison.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    writeRaw(file, data);
    std::string why;
    auto exact = eng::readFileBounded(file, 1000, &why);
    ASSERT_TRUE(exact) << why;
    EXPECT_EQ(*exact, data);
    // One byte over the limit refuses the whole file; the content is not cut to fit.
    EXPECT_FALSE(eng::readFileBounded(file, 999, &why));
    EXPECT_NE(why.find("1000 bytes"), std::string::npos) << why;
    // At this level a missing file does come with a reason, unlike in loadRecordFile.
    EXPECT_FALSE(eng::readFileBounded(dir / "absent", 1000, &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace fd
