#pragma once
// Builds the engine for the game and runs it until it is done.
#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "platform/Engine.h"

namespace fd {

std::filesystem::path defaultDataDir();

// An engine with the game's types and build list. `backend` may be null for headless.
std::unique_ptr<eng::Engine> makeGameEngine(const Options& o,
                                            std::unique_ptr<eng::Backend> backend);

// Loads the launch scene (and, with --scene, goes straight to that scene). False with a
// reason when a scene cannot be loaded.
bool startGame(eng::Engine& engine, const Options& o, std::string* why);

// Runs the whole game; returns the process exit code.
int runGame(const Options& o);

}  // namespace fd
