// Cost of a save point (encode and atomic replace, syncs included) and of the start-up load.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "ScratchDir.h"

#include <filesystem>
#include <string>

#include "model/RecordCodec.h"
#include "model/RecordStore.h"

namespace {

using fd::bench::ScratchDir;

namespace fs = std::filesystem;

// One fixed record for all the benchmarks here, so that their times can be compared.
fd::GameData sampleRecord() {
    fd::GameData g;
    g.modeUnlocked = 7;
    g.coins = 48250;
    g.musicVolume = 0.75f;
    g.termsAccepted = true;
    return g;
}

// Times the full write to the same file again and again. The first failed write ends the run with
// its reason.
void BM_SaveWrite(benchmark::State& state) {
    ScratchDir dir;
    if (dir.path().empty()) return state.SkipWithError("no scratch folder");
    const fs::path file = dir.path() / "GameData";
    fd::GameData g = sampleRecord();
    std::string why;
    for (auto _ : state) {
        // Coins go up before each write, so no two writes in a run carry the same record: the
        // first one stores 48251.
        ++g.coins;
        if (!fd::saveRecordFile(file, g, &why)) return state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveRead(benchmark::State& state) {
    ScratchDir dir;
    if (dir.path().empty()) return state.SkipWithError("no scratch folder");
    const fs::path file = dir.path() / "GameData";
    std::string why;
    // The file is written once, untimed, because the new folder is empty and the loop needs
    // something to read.
    if (!fd::saveRecordFile(file, sampleRecord(), &why)) return state.SkipWithError(why.c_str());
    for (auto _ : state) {
        auto g = fd::loadRecordFile(file, &why);
        if (!g) return state.SkipWithError(why.c_str());
        // Nothing uses the record, so this keeps the compiler from dropping the work that made it.
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMicrosecond);

// The codec alone, without the file system.
void BM_SaveDecode(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed.
    const auto bytes = fd::encodeGameData(sampleRecord());
    for (auto _ : state) {
        auto g = fd::decodeGameData(bytes, nullptr);
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(BM_SaveDecode);

// The counterpart of the decode benchmark: the record never changes, and each pass builds its
// bytes anew.
void BM_SaveEncode(benchmark::State& state) {
    const fd::GameData g = sampleRecord();
    for (auto _ : state) {
        auto bytes = fd::encodeGameData(g);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SaveEncode);

}  // namespace
