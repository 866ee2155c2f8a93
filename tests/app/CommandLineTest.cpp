// The command line under hostile arguments: each refusal is one line, and what is accepted
// keeps its whole value.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fd {
namespace {

struct ArgsCase {
    std::vector<std::string> args;
    const char* error;  // part of the refusal, or nullptr when accepted
};

class Arguments : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(Arguments, AreAcceptedOrRefusedWithAReason) {
    const ArgsCase& c = GetParam();
    std::string error;
    auto o = parseCommandLine(c.args, &error);
    if (!c.error) {
        EXPECT_TRUE(o) << error;
        return;
    }
    EXPECT_FALSE(o);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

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

TEST(Arguments, SeedTakesAnyUnsigned64BitValue) {
    for (const char* text : {"0", "2147483648", "4294967296", "18446744073709551615"}) {
        std::string error;
        auto o = parseCommandLine({"--seed", text}, &error);
        ASSERT_TRUE(o) << text << ": " << error;
        EXPECT_EQ(std::to_string(o->seed), text);
    }
}

TEST(Arguments, HelpStatesTheFrameRangeAndEveryExitStatus) {
    const std::string help = usageText();
    EXPECT_NE(help.find("0.001 to 0.1"), std::string::npos) << help;
    EXPECT_NE(help.find("4 progress could not be saved"), std::string::npos) << help;
    EXPECT_NE(help.find("2 bad arguments"), std::string::npos) << help;
}

}  // namespace
}  // namespace fd
