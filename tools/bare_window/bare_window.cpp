// The floor for the window's figures: an SDL2 + GLES3 window of the game's kind that only
// clears and swaps. Prints "frames N median_ms X p95_ms Y max_ms Z" like --frame-stats.
//   fd_bare_window [SECONDS] [WxH]
#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Exits with 2 for a malformed size, 1 when SDL, the window or the context fails, and 0 after a
// run.
int main(int argc, char** argv) {
    // atof turns non-numeric text into 0, which leaves no time for frames; the report then prints
    // zeros.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    int w = 1280, h = 720;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "fd_bare_window: the size is WxH\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fd_bare_window: no display: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes while creating the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          w, h, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "fd_bare_window: no GLES 3 window: %s\n", SDL_GetError());
        return 1;
    }
    // Interval 0 asks for swaps that don't wait for vertical sync, which would otherwise tie the
    // times to the refresh rate.
    SDL_GL_SetSwapInterval(0);
    std::vector<double> ms;
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        const auto start = Clock::now();
        // Events are drained and dropped, so a close request doesn't end the run; only the
        // deadline does, checked between frames.
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.55f, 0.75f, 0.95f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // Needs ms sorted ascending. The index is p times the count, truncated: with 10 frames, 0.5
    // picks index 5 (the upper middle, no averaging) and 0.95 gives 9.5, so index 9.
    const auto rank = [&](double p) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(p * ms.size()))];
    };
    std::printf("frames %zu median_ms %.1f p95_ms %.1f max_ms %.1f\n", ms.size(), rank(0.5),
                rank(0.95), ms.empty() ? 0.0 : ms.back());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
