// --ads against the preference: what the command line says wins.
#include <gtest/gtest.h>

#include <fstream>

#include "GameHarness.h"
#include "platform/sdk/Ads.h"

namespace fd {
namespace {

// The two sources merge key by key. With "fill=0.2,latency=3" preferred and "fill=1" given, fill
// becomes 1 and latency stays 3. Giving only a figure also lifts a preferred "off", while a given
// "off" keeps the preferred fill.
TEST(AdsOption, TheCommandLineWinsOverThePreference) {
    struct Case {
        const char* preference;
        const char* option;
        const char* settings;
    } cases[] = {
        {"off", "fill=1", "fill=1,latency=0.5,countdown=5"},
        {"off", "latency=2", "fill=1,latency=2,countdown=5"},
        {"fill=0.2,latency=3", "fill=1", "fill=1,latency=3,countdown=5"},
        {"fill=0.2", "off", "off,fill=0.2,latency=0.5,countdown=5"},
        {"off", "", "off,fill=1,latency=0.5,countdown=5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preference) + " / " + c.option);
        auto dir = test::freshDir("ads-option");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine is made.
        std::ofstream(dir / "preferences.json") << R"({"adsSdk": ")" << c.preference << R"("})";
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.ads = c.option;
        auto engine = makeGameEngine(o, nullptr);
        ASSERT_NE(engine->service<eng::AdsSdk>(), nullptr);
        EXPECT_EQ(engine->service<eng::AdsSdk>()->settings().toString(), c.settings);
        // The engine goes before the directory it was given as its data directory.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace fd
