/*
 * Turns the argument list into an Options value or a one-line error. A single pass reads the
 * options from left to right and checks each value by itself; rules between options come after the
 * pass, so they hold in whatever order the options were typed. An option given twice keeps its
 * last value. The closing checks also fill in a time limit for runs that wait for something to
 * happen.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>

#include "app/SceneList.h"
#include "platform/sdk/ads/AdsSettings.h"

namespace fd {

// Kept by hand: the ranges repeat the limits in parseCommandLine, the scene names repeat the build
// list, and statuses 4 and 5 repeat kExitSaveFailed and kExitInvariant. A change to one of those
// needs a change here.
const char* usageText() {
    return "usage: fieldday [--data-dir DIR] [--headless] [--fixed-dt S] [--max-seconds S]\n"
           "                [--until-scene NAME] [--scene NAME --mode M --level L]\n"
           "                [--screenshot FILE --at S] [--window WxH] [--fullscreen]\n"
           "                [--ads SETTINGS] [--seed N] [--autoplay] [--until-complete]\n"
           "                [--levels N] [--background-at S [--away T]]\n"
           "                [--quality 0|1|2] [--frame-stats] [--chaos SEED]\n"
           "                [--record FILE] [--replay FILE]\n"
           "\n"
           "--fixed-dt S    every frame lasts S seconds of game time, 0.001 to 0.1\n"
           "--seed N        0 to 18446744073709551615\n"
           "NAME            a scene of the build list: Launch, Splash, SplashScreen,\n"
           "                \"MainMenu Scene\", \"Before Farming\", \"Gameplay Scene\"\n"
           "\n"
           "exit status: 0 done, 1 could not start, 2 bad arguments, 3 --max-seconds ran out,\n"
           "             4 progress could not be saved, 5 the saved progress broke a rule of\n"
           "             the game (autoplay and replays)\n";
}

namespace {

// The whole text has to be the number: "0.5s" stops before the end and is refused, and so is an
// empty string. from_chars ignores the locale, so the decimal sign is a point everywhere. It also
// accepts "inf" and "nan", which the last test turns away.
bool toFloat(const std::string& s, float& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// The type of the target sets the range: a number too large for it is refused rather than wrapped,
// and for an unsigned seed so is "-1". On "12x" the target has already been set to 12 when false
// comes back, so callers must not use it after a failure.
template <class T>
bool toInt(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

bool inBuildList(const std::string& name) {
    for (const auto& entry : sceneList())
        if (entry.name == name) return true;
    return false;
}

}  // namespace

// The list starts at the first option, without the program's name. The error pointer may be null;
// a half-filled Options is never handed out.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](std::string msg) -> std::optional<Options> {
        if (error) *error = std::move(msg);
        return std::nullopt;
    };
    // The time away has a default of 60, so its value cannot tell whether the option was given.
    bool awayGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves the loop past it: in "--scene
        // --mode", the scene name is "--mode", which the build list then refuses. False means the
        // line ended too early.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--until-complete") {
            o.untilComplete = true;
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--quality") {
            if (!value(v) || !toInt(v, o.quality) || o.quality < 0 || o.quality > 2)
                return fail("--quality needs a level: 0, 1 or 2");
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--fixed-dt") {
            // Shorter frames never get anywhere; longer ones outrun the physics steps.
            if (!value(v) || !toFloat(v, o.fixedDt) || o.fixedDt < kMinFixedDt ||
                o.fixedDt > kMaxFixedDt)
                return fail(fmt::format("--fixed-dt needs seconds from {} to {}", kMinFixedDt,
                                        kMaxFixedDt));
        } else if (a == "--max-seconds") {
            if (!value(v) || !toFloat(v, o.maxSeconds) || o.maxSeconds <= 0)
                return fail("--max-seconds needs a positive number of seconds");
        } else if (a == "--until-scene") {
            if (!value(o.untilScene) || o.untilScene.empty())
                return fail("--until-scene needs a scene name");
            if (!inBuildList(o.untilScene))
                return fail(
                    fmt::format("--until-scene: \"{}\" is not in the build list", o.untilScene));
        } else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
            if (!inBuildList(o.scene))
                return fail(fmt::format("--scene: \"{}\" is not in the build list", o.scene));
        } else if (a == "--mode") {
            if (!value(v) || !toInt(v, o.mode) || o.mode < 1 || o.mode > 10)
                return fail("--mode needs a mode number from 1 to 10");
        } else if (a == "--level") {
            if (!value(v) || !toInt(v, o.level) || o.level < 1 || o.level > 5)
                return fail("--level needs a level number from 1 to 5");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty())
                return fail("--screenshot needs a file");
        } else if (a == "--at") {
            if (!value(v) || !toFloat(v, o.screenshotAt) || o.screenshotAt < 0)
                return fail("--at needs seconds of game time");
        } else if (a == "--window") {
            size_t x = 0;
            // The split is at the first x: "1280x720" has it at position 4, which leaves "1280"
            // and "720". A second x ends up in the height and fails there. The search has to come
            // before the two substr calls that use its result.
            if (!value(v) || (x = v.find('x')) == std::string::npos ||
                !toInt(v.substr(0, x), o.windowWidth) || !toInt(v.substr(x + 1), o.windowHeight) ||
                o.windowWidth < 160 || o.windowHeight < 120 || o.windowWidth > 16384 ||
                o.windowHeight > 16384)
                return fail("--window needs a size such as 1280x720");
        } else if (a == "--ads") {
            if (!value(o.ads) || o.ads.empty())
                return fail("--ads needs settings such as fill=0.9,latency=0.5 or off");
            // Parsed here only to refuse bad settings before anything starts. The options keep the
            // text, and makeGameEngine applies it.
            if (std::string why; !eng::AdsSettings::parse(o.ads, {}, &why))
                return fail("--ads " + o.ads + ": " + why);
        } else if (a == "--levels") {
            if (!value(v) || !toInt(v, o.levels) || o.levels < 1 || o.levels > 1000)
                return fail("--levels needs a number of levels from 1 to 1000");
        } else if (a == "--seed") {
            if (!value(v) || !toInt(v, o.seed))
                return fail("--seed needs a whole number from 0 to 18446744073709551615");
        } else if (a == "--background-at") {
            if (!value(v) || !toFloat(v, o.backgroundAt) || o.backgroundAt < 0)
                return fail("--background-at needs seconds of game time");
        } else if (a == "--away") {
            if (!value(v) || !toFloat(v, o.away) || o.away < 0 || o.away > 1e7)
                return fail("--away needs seconds from 0 to 10000000");
            awayGiven = true;
        } else if (a == "--chaos") {
            uint64_t seed = 0;
            if (!value(v) || !toInt(v, seed))
                return fail("--chaos needs a seed from 0 to 18446744073709551615");
            // Set only when the option is given, so seed 0 is a valid chaos run and differs from
            // no chaos at all.
            o.chaos = seed;
        } else if (a == "--record") {
            if (!value(o.record) || o.record.empty()) return fail("--record needs a file");
        } else if (a == "--replay") {
            if (!value(o.replay) || o.replay.empty()) return fail("--replay needs a file");
        } else {
            return fail(fmt::format("unknown argument \"{}\"", a));
        }
    }
    // A negative time means --at was not given, since the option itself refuses negative values.
    // The two must come together, so both directions are checked.
    if (!o.screenshot.empty() && o.screenshotAt < 0) return fail("--screenshot needs --at S");
    if (o.screenshot.empty() && o.screenshotAt >= 0) return fail("--at goes with --screenshot");
    // Mode and level 0 mean not given; the accepted values start at 1.
    if (o.scene.empty() && (o.mode || o.level)) return fail("--mode and --level go with --scene");
    if ((o.untilComplete || !o.untilScene.empty()) && o.maxSeconds <= 0)
        o.maxSeconds = kUntilCompleteLimit;
    // Comes after the limit for the run-until options, so when both kinds are given that one
    // stands. With --levels 3 alone the limit is 3 * 900 = 2700 seconds.
    if (o.levels > 0 && o.maxSeconds <= 0) o.maxSeconds = kLevelsLimitPerLevel * o.levels;
    if (awayGiven && o.backgroundAt < 0) return fail("--away goes with --background-at");
    if (o.backgroundAt >= 0 && !o.headless)
        return fail("--background-at is for headless runs; minimise the window instead");
    if (o.levels && !o.autoplay) return fail("--levels goes with --autoplay");
    if (o.levels && !o.scene.empty())
        return fail("--levels plays from the launch, without --scene");
    if (o.chaos && !o.autoplay) return fail("--chaos goes with --autoplay");
    // Looks through the arguments as typed, because many options have defaults and their values do
    // not show whether they were given. --away and --at are not in the list: without
    // --background-at and --screenshot, which are, they have already failed above.
    if (!o.replay.empty()) {
        // A replay starts from what the recording says, and plays it to its end.
        for (const auto& a : args)
            for (const char* other :
                 {"--autoplay", "--chaos", "--record", "--scene", "--mode", "--level", "--ads",
                  "--seed", "--fixed-dt", "--levels", "--until-complete", "--until-scene",
                  "--background-at", "--max-seconds", "--screenshot", "--window"})
                if (a == other)
                    return fail(fmt::format("{} does not go with --replay: the recording says "
                                            "how the run went",
                                            a));
        if (o.dataDir.empty())
            return fail("--replay needs --data-dir: a folder of its own to play into");
    }
    return o;
}

}  // namespace fd
