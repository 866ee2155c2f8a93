// The real game in a real window (a virtual X server when there is no display): screenshots
// of the first loading bar and of the main menu, read back and looked at.
#include <gtest/gtest.h>

#ifdef FD_HAVE_WINDOW

#include <stb/stb_image.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../ScratchDir.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
    int distance(const Rgb& o) const {
        return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b);
    }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    Rgb at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

std::optional<Picture> readPng(const fs::path& file) {
    int w = 0, h = 0, n = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data(
        stbi_load(file.string().c_str(), &w, &h, &n, 3), stbi_image_free);
    if (!data) return std::nullopt;
    Picture p{w, h, {}};
    p.rgb.assign(data.get(), data.get() + static_cast<size_t>(w) * h * 3);
    return p;
}

// The fill of a loading bar.
bool yellow(const Rgb& c) {
    return c.r > 200 && c.g > 150 && c.b < 110;
}
bool dark(const Rgb& c) {
    return c.r + c.g + c.b < 240;
}

size_t distinctColours(const Picture& p) {
    std::map<Rgb, int> seen;
    for (int y = 0; y < p.height; y += 4)
        for (int x = 0; x < p.width; x += 4) seen[p.at(x, y)]++;
    return seen.size();
}

// The longest span of yellow in the lower third: [x0, x1) on row y.
struct Span {
    int y = -1, x0 = 0, x1 = 0;
    int length() const { return x1 - x0; }
};
Span longestYellowRun(const Picture& p) {
    Span best;
    for (int y = p.height * 2 / 3; y < p.height; ++y) {
        for (int x = 0; x < p.width;) {
            if (!yellow(p.at(x, y))) {
                ++x;
                continue;
            }
            int start = x;
            while (x < p.width && yellow(p.at(x, y))) ++x;
            if (x - start > best.length()) best = {y, start, x};
        }
    }
    return best;
}

// How to reach a display: nothing when there is one, xvfb-run when there is not.
std::optional<std::string> displayPrefix() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return std::string();
    if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0)
        return std::string("xvfb-run -a -s \"-screen 0 1280x720x24\" ");
    return std::nullopt;
}

class WindowSmoke : public ::testing::Test {
  protected:
    void SetUp() override {
        prefix_ = displayPrefix();
        if (!prefix_) GTEST_SKIP() << "no display and no xvfb-run";
    }

    // Runs the game in its window, takes a screenshot at `at` seconds of game time.
    Picture shoot(float at, float maxSeconds) {
        const fs::path shot = dir_ / "shot.png", out = dir_ / "out.txt";
        // Mesa's driver is unloaded before the leak check runs, so its allocations cannot be
        // told from ours by name; the game's own leaks are caught by the headless suites.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string env =
            "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' ";
        const std::string cmd = env + *prefix_ + "'" + FD_BIN_DIR + "/fieldday' --data-dir '" +
                                (dir_ / "data").string() + "' --ads off --window 1280x720" +
                                " --screenshot '" + shot.string() + "' --at " + std::to_string(at) +
                                " --max-seconds " + std::to_string(maxSeconds) + " >'" +
                                out.string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        std::ostringstream said;
        said << std::ifstream(out).rdbuf();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ":\n"
                                                                   << said.str();
        auto picture = readPng(shot);
        if (!picture) {
            ADD_FAILURE() << "no screenshot at " << shot << ":\n" << said.str();
            return {};
        }
        EXPECT_EQ(picture->width, 1280);
        EXPECT_EQ(picture->height, 720);
        return *picture;
    }

  private:
    std::optional<std::string> prefix_;
    enginetest::ScratchDir scratch_{"window"};
    fs::path dir_ = scratch_.path();
};

TEST_F(WindowSmoke, LaunchScreenFillsItsBarInYellow) {
    // The launch bar takes 2 s, so at 1 s it is about half full.
    Picture p = shoot(1.0f, 1.5f);
    if (p.width == 0) return;
    EXPECT_GT(distinctColours(p), 20u) << "one flat colour";

    Span fill = longestYellowRun(p);
    ASSERT_GT(fill.length(), 100) << "no yellow bar fill in the lower third";
    // After the fill, the bar's dark track runs on to the bar's end.
    int x = fill.x1;
    while (x < p.width && !dark(p.at(x, fill.y)) && x < fill.x1 + 8) ++x;  // the fill's soft edge
    int trackStart = x;
    while (x < p.width && dark(p.at(x, fill.y))) ++x;
    int track = x - trackStart;
    ASSERT_GT(track, 100) << "no dark track after the fill on row " << fill.y;
    float fraction = static_cast<float>(fill.length()) / static_cast<float>(x - fill.x0);
    EXPECT_GT(fraction, 0.35f);
    EXPECT_LT(fraction, 0.65f);
}

TEST_F(WindowSmoke, MainMenuShowsItsTitle) {
    // Launch bar 2 s, the privacy step, the splash bar 3 s: the menu is up well before 6.5 s.
    Picture p = shoot(6.5f, 7.0f);
    if (p.width == 0) return;
    EXPECT_GT(distinctColours(p), 20u) << "one flat colour";
    EXPECT_LT(longestYellowRun(p).length(), 100) << "still on a loading bar";

    // The title: a band near the top with letters in it, set off from the background.
    const int y0 = p.height / 10, y1 = p.height * 35 / 100;
    std::map<Rgb, int> counts;
    for (int y = y0; y < y1; y += 2)
        for (int x = 0; x < p.width; x += 2) counts[p.at(x, y)]++;
    const Rgb background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                               return a.second < b.second;
                           })->first;
    int ink = 0, total = 0, mostStrokes = 0;
    for (int y = y0; y < y1; ++y) {
        int strokes = 0;
        bool inside = false;
        for (int x = 0; x < p.width; ++x) {
            bool isInk = p.at(x, y).distance(background) > 150;
            ink += isInk;
            ++total;
            if (isInk && !inside) ++strokes;
            inside = isInk;
        }
        mostStrokes = std::max(mostStrokes, strokes);
    }
    float coverage = static_cast<float>(ink) / static_cast<float>(total);
    EXPECT_GT(coverage, 0.01f) << "nothing written near the top";
    EXPECT_LT(coverage, 0.5f) << "a block, not letters";
    EXPECT_GE(mostStrokes, 8) << "no row crosses the strokes of several letters";
}

}  // namespace

#endif  // FD_HAVE_WINDOW
