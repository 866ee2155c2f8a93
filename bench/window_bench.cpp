// Costs of the window backend: laying out text (every label, every frame) and submitting a
// busy frame. The frame benchmark needs a display (xvfb-run gives one).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/SdlBackend.h"

namespace {

// The font is loaded once before the loop, so reading the file is not part of the result.
void BM_TextLayout(benchmark::State& state) {
    eng::FontAtlas font;
    std::string why;
    if (!font.load(std::string(FD_ASSETS_DIR) + "/fonts/DejaVuSans-Bold.ttf", &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const std::string label = "Harvest the wheat field before the rain comes in";
    std::vector<eng::GlyphQuad> quads;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so after the first pass its growth no longer adds
        // to the time.
        quads.clear();
        font.layout(label, 28, {0, 0, 300, 120}, eng::TextAlign::Center, quads);
        benchmark::DoNotOptimize(quads.data());
    }
    // Counts characters as items, 48 for each pass, so the reported rate is characters per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(label.size()));
}
BENCHMARK(BM_TextLayout);

// A farm-sized frame: ground, crop patches, machines, particles, a HUD with labels.
eng::RenderList busyFrame(int meshes) {
    eng::RenderList list;
    eng::DrawCamera cam;
    cam.position = {0, 12, 14};
    cam.view = glm::lookAt(cam.position, glm::vec3(0), glm::vec3(0, 1, 0));
    cam.projection = glm::perspective(glm::radians(55.0f), 16.0f / 9.0f, 0.1f, 300.0f);
    list.cameras.push_back(cam);
    for (int i = 0; i < meshes; ++i) {
        eng::DrawMesh m;
        m.primitive = static_cast<eng::Primitive>(i % 4);
        // Rows of 25, using whole-number division for the row. Mesh 60 is in column 10 of row 2
        // and lands at x -2, z -8. With 500 meshes there are 20 rows, from z -10 to 9.
        m.world = glm::translate(glm::mat4(1), glm::vec3((i % 25) - 12.0f, 0.5f, (i / 25) - 10.0f));
        // Red runs through 30 shades, from 0.3 to 0.88, while the primitive changes with every
        // mesh, so neighbours differ in both.
        m.color = {0.3f + 0.02f * static_cast<float>(i % 30), 0.6f, 0.2f, 1};
        list.meshes.push_back(m);
    }
    for (int i = 0; i < 200; ++i)
        list.particles.push_back({{0.05f * static_cast<float>(i), 1, 0}, 0.2f, {1, 1, 1, 0.7f}});
    for (int i = 0; i < 40; ++i) {
        eng::DrawUiItem panel;
        // Panels are 120 wide but only 30 apart, so up to four overlap at one place, and being
        // translucent they have to be blended. Each is followed by its label in the same
        // rectangle, so panels and texts alternate in the list.
        panel.rect = {20.0f + 30.0f * static_cast<float>(i), 20, 120, 60};
        panel.cornerRadius = 12;
        panel.color = {1, 1, 1, 0.8f};
        list.ui.push_back(panel);
        eng::DrawUiItem label;
        label.kind = eng::DrawUiItem::Kind::Text;
        label.rect = panel.rect;
        label.text = "Coins 1250";
        label.color = {0, 0, 0, 1};
        list.ui.push_back(label);
    }
    return list;
}

void BM_RenderBusyFrame(benchmark::State& state) {
    // Checked before a backend is made, so a machine without a display reports a skip.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    std::string why;
    auto backend = eng::makeSdlBackend({.keepFrames = false}, &why, FD_ASSETS_DIR);
    if (!backend) {
        state.SkipWithError(why.c_str());
        return;
    }
    // With vsync on, the loop would mostly measure the wait for the screen's refresh.
    backend->setVsync(0);
    backend->setQualityLevel(static_cast<int>(state.range(1)));
    // Built once and kept constant, so building the list is not timed and each pass submits the
    // same frame.
    const eng::RenderList list = busyFrame(static_cast<int>(state.range(0)));
    for (auto _ : state) backend->render(list);
}
// Each pair is the mesh count and then the quality level. The first two differ only in meshes and
// the last two only in quality, so each cost can be read on its own.
BENCHMARK(BM_RenderBusyFrame)
    ->Args({100, 1})
    ->Args({500, 1})
    ->Args({500, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
