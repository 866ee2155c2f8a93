// The command line of a scripted trip to the background.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace fd {
namespace {

// A trip needs both --headless and --background-at, while --away may be left out: the first row
// expects 60 for it. Zero is accepted for either time, negative numbers and words are not.
TEST(BackgroundOptions, TripArgumentsAreCheckedAndDefaulted) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        float at, away;
    };
    // Refused rows carry zeros that are never compared.
    const Case cases[] = {
        {{"--headless", "--background-at", "40"}, true, 40, 60},
        {{"--headless", "--background-at", "0", "--away", "0"}, true, 0, 0},
        {{"--headless", "--background-at", "2.5", "--away", "14400"}, true, 2.5f, 14400},
        {{"--headless", "--away", "5"}, false, 0, 0},
        {{"--background-at", "40"}, false, 0, 0},  // a window goes away by being minimised
        {{"--headless", "--background-at", "-1"}, false, 0, 0},
        {{"--headless", "--background-at", "soon"}, false, 0, 0},
        {{"--headless", "--background-at", "40", "--away", "-3"}, false, 0, 0},
        {{"--headless", "--background-at", "40", "--away"}, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::string why;
        auto o = parseCommandLine(c.args, &why);
        // The message prints the last argument, so a row needs at least one. A wrong outcome ends
        // the test here, before o is read.
        ASSERT_EQ(o.has_value(), c.ok) << c.args.back() << ": " << why;
        if (!o) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(o->backgroundAt, c.at);
        EXPECT_EQ(o->away, c.away);
    }
}

// A limit given on the command line replaces the default instead of adding to it or being capped
// by it.
TEST(BackgroundOptions, UntilCompleteWithoutALimitGetsTheDefaultOne) {
    auto o = parseCommandLine({"--headless", "--until-complete"}, nullptr);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->maxSeconds, kUntilCompleteLimit);
    o = parseCommandLine({"--headless", "--until-complete", "--max-seconds", "30"}, nullptr);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->maxSeconds, 30);
}

}  // namespace
}  // namespace fd
