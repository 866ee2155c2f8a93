// The fuzz target's property, run on every build: the fixtures and every one-byte change of
// them either are refused or write back to a form that reads the same.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../../fuzz/RecordRoundTrip.h"

namespace fd {
namespace {

TEST(RecordRoundTrip, HoldsForTheFixturesAndEveryOneByteChange) {
    size_t accepted = 0;
    for (const char* name : {"default.bin", "progress.bin", "finished.bin", "other-class.bin"}) {
        std::ifstream in(std::string(FD_FIXTURES_DIR) + "/save/" + name, std::ios::binary);
        const std::vector<uint8_t> original(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(original.empty()) << name;
        for (size_t at = 0; at < original.size(); ++at) {
            std::vector<uint8_t> d = original;
            for (int v : {0x00, 0x01, 0x02, 0x7f, 0x80, 0xff}) {
                d[at] = static_cast<uint8_t>(v);
                accepted += decodeGameData(d, nullptr).has_value();
                const std::string broken = checkRecordRoundTrip(d);
                ASSERT_TRUE(broken.empty())
                    << name << " byte " << at << " = " << v << ": " << broken;
            }
        }
    }
    EXPECT_GT(accepted, 0u);
}

}  // namespace
}  // namespace fd
