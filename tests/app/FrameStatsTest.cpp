/*
 * Checks the one-line summary of recorded frame times and the command-line options for quality and
 * frame statistics. The two tests share no state: one feeds samples to a collector and compares
 * whole strings, the other runs a table of argument lists through the parser.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace fd {
namespace {

TEST(FrameStats, SummaryUsesNearestRankPercentiles) {
    FrameStats stats;
    // With no samples the summary gives zeros.
    EXPECT_EQ(stats.summary(), "frames 0 median_ms 0.0 p95_ms 0.0 max_ms 0.0");
    // Added out of order: the summary must sort.
    for (int i = 20; i >= 1; --i) stats.add(i);
    // Nearest rank rounds up and never interpolates: of 20 samples, 0.5 * 20 picks the 10th and
    // 0.95 * 20 the 19th.
    EXPECT_EQ(stats.summary(), "frames 20 median_ms 10.0 p95_ms 19.0 max_ms 20.0");
    stats.add(500);  // one long stall moves the max, not the median
    // Now 21 samples: 10.5 rounds up to the 11th and 19.95 to the 20th, so the stall at rank 21
    // shows only in the max.
    EXPECT_EQ(stats.summary(), "frames 21 median_ms 11.0 p95_ms 20.0 max_ms 500.0");
}

TEST(FrameStats, QualityAndStatsArguments) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        // Compared only when parsing succeeds; -1 means the option was not given.
        int quality;
    };
    for (const Case& c : std::vector<Case>{{{}, true, -1},
                                           {{"--quality", "0"}, true, 0},
                                           {{"--quality", "2", "--frame-stats"}, true, 2},
                                           {{"--quality", "3"}, false, 0},
                                           {{"--quality", "-1"}, false, 0},
                                           {{"--quality", "1.5"}, false, 0},
                                           {{"--quality"}, false, 0}}) {
        std::string error;
        auto o = parseCommandLine(c.args, &error);
        ASSERT_EQ(o.has_value(), c.ok) << (c.args.empty() ? "" : c.args.back());
        if (o) {
            EXPECT_EQ(o->quality, c.quality);
        } else {
            // A refusal must name the option at fault.
            EXPECT_NE(error.find("--quality"), std::string::npos);
        }
    }
    EXPECT_TRUE(parseCommandLine({"--frame-stats"}, nullptr)->frameStats);
}

}  // namespace
}  // namespace fd
