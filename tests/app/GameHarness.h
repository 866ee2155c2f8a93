#pragma once
// A headless game for tests: the real build list, scenes and component types, a fresh data
// folder and a capture of the log.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/Game.h"
#include "platform/NullBackend.h"

namespace fd::test {

inline std::filesystem::path freshDir(const std::string& tag) {
    static std::mt19937_64 rng(std::random_device{}());
    auto dir =
        std::filesystem::temp_directory_path() / ("fieldday-" + tag + "-" + std::to_string(rng()));
    std::filesystem::create_directories(dir);
    return dir;
}

struct Game {
    std::filesystem::path dir;
    eng::NullBackend* backend = nullptr;
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<eng::LogCapture> log;

    explicit Game(const std::string& tag = "game", std::filesystem::path data = {}) {
        dir = data.empty() ? freshDir(tag) : data;
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        auto b = std::make_unique<eng::NullBackend>();
        backend = b.get();
        engine = makeGameEngine(o, std::move(b));
        log = engine->log().capture();
    }
    ~Game() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    bool start(const Options& o = {}) {
        std::string why;
        bool ok = startGame(*engine, o, &why);
        EXPECT_TRUE(ok) << why;
        return ok;
    }
    std::string sceneName() const {
        return engine->activeScene() ? engine->activeScene()->name() : "";
    }
    // Runs frames until `done` or `seconds` of game time; true when done.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        double end = engine->time().time() + seconds;
        while (engine->time().time() < end) {
            engine->runFrame();
            if (done()) return true;
        }
        return false;
    }
    // For work done on other threads (SDK callbacks): frames until `done`, at most `seconds`
    // of real time.
    bool runUntilReal(const std::function<bool()>& done, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            engine->runFrame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool runUntilScene(const std::string& name, double seconds = 30) {
        return runUntil([&] { return sceneName() == name; }, seconds);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame();
    }
};

}  // namespace fd::test
