#pragma once
// Builds the engine for the game and runs it until it is done.
#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "platform/Engine.h"

namespace fd {

std::filesystem::path defaultDataDir();
// The assets of a run, for the scenes and the window alike: $FIELDDAY_ASSETS, or the build's.
std::filesystem::path assetsRoot();
// The data folder a run uses: --data-dir, or the per-user default.
std::filesystem::path dataDirOf(const Options& o);

// An engine with the game's types and build list. `backend` may be null for headless.
std::unique_ptr<eng::Engine> makeGameEngine(const Options& o,
                                            std::unique_ptr<eng::Backend> backend);

// Loads the launch scene (and, with --scene, goes straight to that scene). False with a
// reason when a scene cannot be loaded.
bool startGame(eng::Engine& engine, const Options& o, std::string* why);

// Runs the whole game; returns the process exit code. One copy owns a data folder at a time:
// a second start on it is refused with exit 1 and touches nothing there.
int runGame(const Options& o);

}  // namespace fd
