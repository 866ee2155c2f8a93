#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    // Past a file size limit a write should fail and be reported, not kill the game with
    // the progress in memory.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    for (auto& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(fd::usageText(), stdout);
            return 0;
        }
    std::string error;
    auto opts = fd::parseCommandLine(args, &error);
    if (!opts) {
        std::fprintf(stderr, "fieldday: %s\n%s", error.c_str(), fd::usageText());
        return 2;
    }
    return fd::runGame(*opts);
}
