#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fd {

struct Options {
    std::string dataDir;  // empty: the per-user data folder
    bool headless = false;
    float fixedDt = 0;     // 0: real time (headless defaults to 1/60)
    float maxSeconds = 0;  // 0: no limit (the run-until options have a default)
    std::string untilScene;
    std::string scene;
    int mode = 0, level = 0;
    std::string screenshot;
    float screenshotAt = -1;
    int windowWidth = 1280, windowHeight = 720;
    bool fullscreen = false;
    std::string ads;
    uint64_t seed = 1;
    bool autoplay = false;
    bool untilComplete = false;
    int quality = -1;  // -1: chosen from the device's memory
    bool frameStats = false;
    int levels = 0;           // > 0: the bot plays this many levels from the launch, then exits
    float backgroundAt = -1;  // headless: game time of a scripted trip to the background
    float away = 60;          // ... and its length in seconds of the run's clock
    std::optional<uint64_t> chaos;  // with autoplay: the seed of a careless player's stunts
    std::string record;             // every input goes to this file
    std::string replay;             // the inputs come from this recording
    // Replays: frame times come from the recording (a window's), not from the frame rate.
    bool frameTimesFromRecording = false;
};

// The game-time limit of --until-complete and --until-scene when --max-seconds is not given:
// a stuck run ends instead of spinning for ever.
inline constexpr float kUntilCompleteLimit = 900;
// ... and of --levels N, per level.
inline constexpr float kLevelsLimitPerLevel = 900;

// The range of --fixed-dt, in seconds.
inline constexpr float kMinFixedDt = 0.001f;
inline constexpr float kMaxFixedDt = 0.1f;

// Exit status of a run whose progress could not be saved.
inline constexpr int kExitSaveFailed = 4;
// Exit status of an autoplay run or a replay whose saved progress broke a rule of the game.
inline constexpr int kExitInvariant = 5;

// Parses argv. On an error returns nothing and sets *error to one line.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string* error);
const char* usageText();

}  // namespace fd
