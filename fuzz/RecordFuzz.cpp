// libFuzzer target for the save reader: no input may crash it, hang it or make it allocate
// much, and every record it accepts must survive a write and a read.
#include <cstdio>
#include <cstdlib>

#include "RecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = fd::checkRecordRoundTrip({data, size});
    if (!broken.empty()) {
        std::fprintf(stderr, "round trip: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
