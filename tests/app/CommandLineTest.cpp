// The command line under hostile arguments: each refusal is one line, and what is accepted
// keeps its whole value.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fd {
namespace {

struct ArgsCase {
    std::vector<std::string> args;
    const char* error;  // part of the refusal, or nullptr when accepted
};

// Supplies the parameter type for TEST_P and nothing else. The plain TEST cases under the same
// suite name do not use this class.
class Arguments : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(Arguments, AreAcceptedOrRefusedWithAReason) {
    const ArgsCase& c = GetParam();
    std::string error;
    auto o = parseCommandLine(c.args, &error);
    // An accepted row has no message to look at, so the test ends here; the parser's reason is
    // printed if it refused after all.
    if (!c.error) {
        EXPECT_TRUE(o) << error;
        return;
    }
    EXPECT_FALSE(o);
    // A row may quote just the telling fragment, since this searches the whole message for it.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Some rows differ in a single detail. "mainmenu scene" is refused and "MainMenu Scene" accepted,
// so scene names are case-sensitive. "off" clashes with a fill on either side of it. The seed
// 18446744073709551616 is 2^64, one more than 64 bits can hold, while --chaos takes the value just
// below it. The --replay rows show that it needs a data directory and excludes options such as
// --autoplay and --seed.
INSTANTIATE_TEST_SUITE_P(
    Table, Arguments,
    ::testing::Values(
        ArgsCase{{"--scene", "Nope"}, "\"Nope\" is not in the build list"},
        ArgsCase{{"--scene", "Gameplay Scene", "--mode", "3", "--level", "2"}, nullptr},
        ArgsCase{{"--until-scene", "Nope"}, "\"Nope\" is not in the build list"},
        ArgsCase{{"--until-scene", "mainmenu scene"}, "not in the build list"},
        ArgsCase{{"--until-scene", "MainMenu Scene"}, nullptr},
        ArgsCase{{"--until-scene", "Launch"}, nullptr},
        ArgsCase{{"--fixed-dt", "1e-30"}, "--fixed-dt needs seconds from 0.001 to 0.1"},
        ArgsCase{{"--fixed-dt", "0.0009"}, "from 0.001 to 0.1"},
        ArgsCase{{"--fixed-dt", "0.001"}, nullptr}, ArgsCase{{"--fixed-dt", "0.1"}, nullptr},
        ArgsCase{{"--fixed-dt", "0.5"}, "from 0.001 to 0.1"},
        ArgsCase{{"--fixed-dt", "nan"}, "from 0.001 to 0.1"},
        ArgsCase{{"--ads", "off,fill=0.5"}, "\"off\" takes no fill"},
        ArgsCase{{"--ads", "fill=0.5,off"}, "\"off\" takes no fill"},
        ArgsCase{{"--ads", "off"}, nullptr},
        ArgsCase{{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        ArgsCase{{"--seed", "-1"}, "--seed needs a whole number"},
        ArgsCase{{"--seed", "0x10"}, "--seed needs a whole number"},
        ArgsCase{{"--chaos", "7"}, "--chaos goes with --autoplay"},
        ArgsCase{{"--autoplay", "--chaos", "-1"}, "--chaos needs a seed"},
        ArgsCase{{"--autoplay", "--chaos", "18446744073709551615", "--record", "r"}, nullptr},
        ArgsCase{{"--replay", "r"}, "--replay needs --data-dir"},
        ArgsCase{{"--replay", "r", "--data-dir", "d", "--headless"}, nullptr},
        ArgsCase{{"--replay", "r", "--data-dir", "d", "--autoplay"},
                 "--autoplay does not go with --replay"},
        ArgsCase{{"--replay", "r", "--data-dir", "d", "--seed", "3"},
                 "--seed does not go with --replay"}));

// Each numeric option at both ends of its range and just past them: accepted values are kept
// whole, the rest are refused.
TEST(Arguments, NumericOptionsKeepTheirRange) {
    using Read = double (*)(const Options&);
    // Lambdas without captures convert to plain function pointers, so each row can name the field
    // it checks, and all fields are compared as double.
    const Read mode = [](const Options& o) -> double { return o.mode; };
    const Read level = [](const Options& o) -> double { return o.level; };
    const Read quality = [](const Options& o) -> double { return o.quality; };
    // A --window value fills two fields but a row reads one, so the accepted sizes appear twice,
    // once for the width and once for the height.
    const Read width = [](const Options& o) -> double { return o.windowWidth; };
    const Read height = [](const Options& o) -> double { return o.windowHeight; };
    const Read levels = [](const Options& o) -> double { return o.levels; };
    const Read maxSeconds = [](const Options& o) -> double { return o.maxSeconds; };
    // The rows expect 0.001f and 0.1f, not the double literals: the comparison is exact, and 0.1f
    // widened to double is about 0.1000000015.
    const Read fixedDt = [](const Options& o) -> double { return o.fixedDt; };
    const Read away = [](const Options& o) -> double { return o.away; };
    // These go ahead of the option under test so that a refusal concerns its value and not a
    // missing companion. --away, for one, is refused without --background-at whatever its number.
    const std::vector<std::string> scene = {"--scene", "Gameplay Scene"};
    const std::vector<std::string> bot = {"--autoplay"};
    const std::vector<std::string> trip = {"--headless", "--background-at", "0"};
    struct Case {
        std::vector<std::string> before;
        std::string option, value;
        Read read;
        double want;  // NAN: refused
    } cases[] = {
        {scene, "--mode", "1", mode, 1},
        {scene, "--mode", "10", mode, 10},
        {scene, "--mode", "0", mode, NAN},
        {scene, "--mode", "11", mode, NAN},
        {scene, "--mode", "2.5", mode, NAN},
        {scene, "--level", "1", level, 1},
        {scene, "--level", "5", level, 5},
        {scene, "--level", "0", level, NAN},
        {scene, "--level", "6", level, NAN},
        {{}, "--quality", "0", quality, 0},
        {{}, "--quality", "2", quality, 2},
        {{}, "--quality", "-1", quality, NAN},
        {{}, "--quality", "3", quality, NAN},
        {{}, "--window", "160x120", width, 160},
        {{}, "--window", "160x120", height, 120},
        {{}, "--window", "16384x16384", width, 16384},
        {{}, "--window", "16384x16384", height, 16384},
        {{}, "--window", "159x120", width, NAN},
        {{}, "--window", "160x119", width, NAN},
        {{}, "--window", "16385x720", width, NAN},
        {{}, "--window", "1280x16385", width, NAN},
        {{}, "--window", "1280x", width, NAN},
        {{}, "--window", "1280", width, NAN},
        {bot, "--levels", "1", levels, 1},
        {bot, "--levels", "1000", levels, 1000},
        {bot, "--levels", "0", levels, NAN},
        {bot, "--levels", "1001", levels, NAN},
        {{}, "--max-seconds", "0.5", maxSeconds, 0.5},
        {{}, "--max-seconds", "0", maxSeconds, NAN},
        {{}, "--max-seconds", "-1", maxSeconds, NAN},
        {{}, "--max-seconds", "inf", maxSeconds, NAN},
        {{}, "--fixed-dt", "0.001", fixedDt, 0.001f},
        {{}, "--fixed-dt", "0.1", fixedDt, 0.1f},
        {{}, "--fixed-dt", "0.0009", fixedDt, NAN},
        {{}, "--fixed-dt", "0.11", fixedDt, NAN},
        {trip, "--away", "0", away, 0},
        {trip, "--away", "10000000", away, 1e7},
        {trip, "--away", "-1", away, NAN},
        {trip, "--away", "10000001", away, NAN},
        {trip, "--away", "nan", away, NAN},
    };
    for (const auto& c : cases) {
        auto args = c.before;
        args.push_back(c.option);
        args.push_back(c.value);
        SCOPED_TRACE(c.option + " " + c.value);
        std::string error;
        auto o = parseCommandLine(args, &error);
        // NAN equals nothing, itself included, so refused rows must be picked out with isnan
        // before the comparison below.
        if (std::isnan(c.want)) {
            EXPECT_FALSE(o);
            // Searching backwards from position 0 can match only at the very start, so the message
            // has to open with the option's name, as in "--mode needs".
            EXPECT_EQ(error.rfind(c.option + " needs", 0), 0u) << error;
            continue;
        }
        // Stops before the field is read through an empty result.
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(c.read(*o), c.want);
    }
}

// A stuck run ends by itself: every run-until option has a limit unless one is given.
TEST(Arguments, RunUntilOptionsHaveADefaultLimit) {
    // The default for --levels grows with the count: 3 levels get 3 * kLevelsLimitPerLevel. An
    // explicit --max-seconds wins even when it is far shorter. With no run-until option the field
    // stays 0, a value that is refused when typed after --max-seconds.
    struct Case {
        std::vector<std::string> args;
        float limit;
    } cases[] = {
        {{"--until-complete"}, kUntilCompleteLimit},
        {{"--until-scene", "Gameplay Scene"}, kUntilCompleteLimit},
        {{"--autoplay", "--levels", "3"}, 3 * kLevelsLimitPerLevel},
        {{"--autoplay", "--levels", "3", "--max-seconds", "20"}, 20},
        {{"--until-scene", "Launch", "--max-seconds", "5"}, 5},
        {{}, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = parseCommandLine(c.args, &error);
        ASSERT_TRUE(o) << error;
        // The last row has no arguments, so args[0] may be used only after the check for empty.
        EXPECT_EQ(o->maxSeconds, c.limit) << (c.args.empty() ? "" : c.args[0]);
    }
}

// The values sit where narrower types fail: 2147483648 is one past a signed 32-bit integer,
// 4294967296 one past an unsigned one, and 18446744073709551615 is the largest 64-bit value.
TEST(Arguments, SeedTakesAnyUnsigned64BitValue) {
    for (const char* text : {"0", "2147483648", "4294967296", "18446744073709551615"}) {
        std::string error;
        auto o = parseCommandLine({"--seed", text}, &error);
        ASSERT_TRUE(o) << text << ": " << error;
        // Comparing as text shows any lost digit. A seed that went through a double would turn the
        // last value into 18446744073709551616.
        EXPECT_EQ(std::to_string(o->seed), text);
    }
}

// The range has to read as it does in the --fixed-dt refusal, and the entries for statuses 2 and 4
// are matched word for word, so rewording them in the help means changing this test as well.
TEST(Arguments, HelpStatesTheFrameRangeAndEveryExitStatus) {
    const std::string help = usageText();
    EXPECT_NE(help.find("0.001 to 0.1"), std::string::npos) << help;
    EXPECT_NE(help.find("4 progress could not be saved"), std::string::npos) << help;
    EXPECT_NE(help.find("2 bad arguments"), std::string::npos) << help;
}

}  // namespace
}  // namespace fd
