#include "platform/sdl/SdlBackend.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/sdl/BackBufferAge.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/FrameTargets.h"
#include "platform/sdl/ImageIo.h"
#include "platform/sdl/PassTimer.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiDamage.h"
#include "platform/sdl/UiRenderer.h"

namespace eng {
namespace {

constexpr const char* kFontFile = "fonts/DejaVuSans-Bold.ttf";

// A 2D frame that changed over more of the screen than this is drawn whole: a scissored
// redraw saves nothing then.
constexpr float kPartialShare = 0.6f;

std::string findAssets(const std::string& given) {
    if (!given.empty()) return given;
    namespace fs = std::filesystem;
    if (char* base = SDL_GetBasePath()) {
        const fs::path dir(base);
        SDL_free(base);
        for (const fs::path& p :
             {dir / "assets", dir / ".." / "assets", dir / ".." / ".." / "assets"}) {
            std::error_code ec;
            if (fs::is_directory(p, ec)) return fs::weakly_canonical(p, ec).string();
        }
    }
    return "assets";
}

// Holds the SDL subsystems the window needs for as long as it lives.
class SdlSubsystems {
  public:
    bool init(std::string* why) {
        // Phones keep the game landscape either way up.
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
        // Sharp pixels on high-DPI Windows screens; other systems ignore it.
        SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            *why = std::string("no display: ") + SDL_GetError();
            return false;
        }
        flags_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
        // A missing controller subsystem only costs the gamepad.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            flags_ |= SDL_INIT_GAMECONTROLLER;
        } else {
            spdlog::warn("no gamepad support: {}", SDL_GetError());
        }
        return true;
    }
    ~SdlSubsystems() {
        if (flags_) SDL_QuitSubSystem(flags_);
        // The last user of SDL lets it close its system connections (D-Bus) too.
        if (flags_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    SdlSubsystems() = default;
    SdlSubsystems(const SdlSubsystems&) = delete;
    SdlSubsystems& operator=(const SdlSubsystems&) = delete;

  private:
    Uint32 flags_ = 0;
};

// After a burst of shader builds: the driver's compiler keeps its tables of built-in
// functions (megabytes) until told to let them go, and what the builds freed sits in the heap
// until it is handed back.
void releaseBuildMemory() {
    glReleaseShaderCompiler();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

struct DestroyWindow {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct DeleteContext {
    void operator()(void* c) const { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(c)); }
};

// Everything that holds GL objects; destroyed while the context is still current.
struct Gpu {
    Gpu(std::string assets, bool keepFrames, bool windowDepth)
        : textures(std::move(assets)), damage(&font), targets(keepFrames, windowDepth) {}
    TextureCache textures;
    FontAtlas font;
    UiDamage damage;
    SceneRenderer scene;
    UiRenderer ui;
    FrameTargets targets;
    PassTimer timer;
};

class SdlBackend final : public Backend {
  public:
    bool init(const WindowSettings& settings, const std::string& assets, std::string* why);
    ~SdlBackend() override;

    bool headless() const override { return false; }
    void pollInput(InputFrame& out) override;
    void render(const RenderList& list) override;
    int screenWidth() const override { return drawableWidth_; }
    int screenHeight() const override { return drawableHeight_; }
    AudioOutput& audio() override { return *audio_; }
    bool saveScreenshot(const std::string& path) override;
    void setVsync(int count) override;
    void setQualityLevel(int level) override { quality_ = std::clamp(level, 0, 2); }
    void defineShape(Primitive shape, const MeshBuilder& build, ShapeLook look) override {
        if (gpu_) gpu_->scene.defineShape(shape, build(), look);
    }
    int systemMemoryMB() const override { return SDL_GetSystemRAM(); }
    double waitFrame(int targetFrameRate) override;
    void waitForEvents() override;

  private:
    void updateSizes();
    void toggleFullscreen();
    // How old the buffer this frame draws into is (see BackBufferAge); 0 when unknown.
    int backBufferAge();
    // Leaves the watch's mark in the window's corner pixel, if it still watches.
    void markBackBuffer();

    SdlSubsystems subsystems_;
    std::unique_ptr<SDL_Window, DestroyWindow> window_;
    std::unique_ptr<void, DeleteContext> context_;
    std::unique_ptr<Gpu> gpu_;
    std::unique_ptr<AudioOutput> audio_;
    InputMapper input_;
    Gamepads gamepads_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int quality_ = 1;
    int preparedQuality_ = -1;  // the level whose scene programs are built
    bool rendered_ = false;
    bool keepFrames_ = false;
    BackBufferAge age_;
    int generation_ = -1;  // of the kept frame the last 2D frame drew into
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastFrame_ = Clock::now(), deadline_ = Clock::now();
};

bool SdlBackend::init(const WindowSettings& settings, const std::string& assets, std::string* why) {
    if (!subsystems_.init(why)) return false;
    keepFrames_ = settings.keepFrames;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Samples live in our own framebuffers. Depth too when frames are kept, or when the level
    // the game starts at draws its scene into a buffer of its own; otherwise a full-size
    // scene draws straight into the window and needs the window's.
    const bool ownSceneBuffer =
        settings.startQuality >= 0 && qualitySettings(settings.startQuality).smoothEdges;
    const bool windowDepth = !settings.keepFrames && !ownSceneBuffer;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, windowDepth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow("Field Day", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(settings.width, 1), std::max(settings.height, 1),
                                   flags));
    if (!window_) {
        *why = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_.reset(SDL_GL_CreateContext(window_.get()));
    if (!context_) {
        *why = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_.get(), context_.get());
    SDL_GL_SetSwapInterval(1);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    spdlog::debug("GL: {} on {}", version ? version : "?", renderer ? renderer : "?");

    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    // Asked for none, a driver may still give one; asked for one, it may not.
    gpu_ = std::make_unique<Gpu>(assets, settings.keepFrames, depthBits > 0);
    std::string fontWhy;
    // A game without its texts cannot be played: no font, no start.
    if (!gpu_->font.load(assets + "/" + kFontFile, &fontWhy)) {
        *why = fontWhy;
        return false;
    }
    gpu_->scene.setPassTimer(&gpu_->timer);
    gpu_->targets.setPassTimer(&gpu_->timer);
    gpu_->ui.setPassTimer(&gpu_->timer);
    if (!gpu_->scene.init(why) || !gpu_->ui.init(&gpu_->font, why)) return false;
    gpu_->font.releasePixels();
    updateSizes();
    if (!gpu_->targets.prepare(drawableWidth_, drawableHeight_, qualitySettings(quality_), why))
        return false;

    audio_ = makeSdlAudio(assets + "/audio");
    releaseBuildMemory();
    return true;
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    if (context_) SDL_GL_MakeCurrent(window_.get(), context_.get());
    gpu_.reset();
}

void SdlBackend::updateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const int oldW = drawableWidth_, oldH = drawableHeight_;
    SDL_GL_GetDrawableSize(window_.get(), &drawableWidth_, &drawableHeight_);
    input_.setSizes(ww, wh, drawableWidth_, drawableHeight_);
    // A new size may bring new buffers that behave otherwise.
    if (drawableWidth_ != oldW || drawableHeight_ != oldH) age_.restart();
}

int SdlBackend::backBufferAge() {
    if (keepFrames_) {
        // The kept frame holds the last one drawn, unless it was just made anew.
        const bool same = gpu_->targets.generation() == generation_;
        generation_ = gpu_->targets.generation();
        return same ? 1 : 0;
    }
    if (age_.readsCorner()) {
        unsigned char px[4] = {0, 0, 0, 0};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        age_.observe({px[0], px[1], px[2]});
        if (!age_.watching())
            spdlog::debug("the window's back buffer is {} frame(s) old at each frame ({})",
                          age_.age(), age_.age() > 0 ? "2D screens repaint what changed"
                                                     : "unknown: every frame is drawn whole");
    }
    return age_.age();
}

void SdlBackend::markBackBuffer() {
    if (keepFrames_ || !age_.watching()) return;
    const BackBufferAge::Pixel m = age_.markToLeave();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClearColor(static_cast<float>(m[0]) / 255.0f, static_cast<float>(m[1]) / 255.0f,
                 static_cast<float>(m[2]) / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    age_.frameDone();
    // The buffer now holds a pixel no item list knows of.
    gpu_->damage.invalidate();
}

void SdlBackend::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updateSizes();
}

void SdlBackend::pollInput(InputFrame& out) {
    input_.begin(out);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            updateSizes();
        gamepads_.handle(e);
        input_.handle(e, out);
    }
    input_.finish(out);
    if (input_.takeFullscreenToggle()) toggleFullscreen();
}

void SdlBackend::render(const RenderList& list) {
    updateSizes();
    PassTimer& timer = gpu_->timer;
    timer.startFrame();
    std::string why;
    const QualitySettings quality = qualitySettings(quality_);
    if (!gpu_->targets.prepare(drawableWidth_, drawableHeight_, quality, &why)) {
        spdlog::error("cannot render: {}", why);
        return;
    }
    int sceneW = 0, sceneH = 0;
    // The 2D screens only clear behind their widgets: straight into the frame, at full size.
    const bool flat =
        list.meshes.empty() && list.particles.empty() && list.trails.empty() && list.gizmos.empty();
    const int age = backBufferAge();
    if (!flat && preparedQuality_ != quality_) {
        // A level's first frame loads its meshes' first draws too: its programs are built
        // before, and the compiler's memory let go, so the two do not add up.
        gpu_->targets.prepareScene();
        gpu_->scene.prepare(quality_ >= 1,
                            quality.shadowMap ? ShadowStyle::Map : ShadowStyle::Blobs);
        releaseBuildMemory();
        preparedQuality_ = quality_;
    }
    if (flat) {
        gpu_->targets.bindFrame(&sceneW, &sceneH);
    } else {
        gpu_->targets.bindScene(&sceneW, &sceneH);
    }
    // A screen-filling opaque panel hides whatever would be cleared or drawn behind it, and
    // is itself a clear to its colour: a renderer clears whole tiles without shading a pixel.
    const int cover =
        flat ? UiRenderer::coveringItem(list.ui, drawableWidth_, drawableHeight_) : -1;
    // A 2D screen over a buffer that still holds an earlier frame repaints only what changed
    // since; cameras clear their whole viewport, so a screen with one is drawn whole.
    ScreenRect damage;
    const ScreenRect* limit = nullptr;
    if (flat && (cover >= 0 || list.cameras.empty())) {
        damage = gpu_->damage.update(list.ui, list.overlayLines, drawableWidth_, drawableHeight_,
                                     age);
        if (damage.w * damage.h <
            kPartialShare * static_cast<float>(drawableWidth_) * static_cast<float>(drawableHeight_))
            limit = &damage;
    } else {
        gpu_->damage.invalidate();
    }
    if (limit) {
        // Clip rects are y-down pixels; the scissor box is y-up.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<int>(damage.x),
                  drawableHeight_ - static_cast<int>(damage.y + damage.h),
                  static_cast<int>(damage.w), static_cast<int>(damage.h));
    }
    if (limit && (damage.w <= 0 || damage.h <= 0)) {
        // Nothing changed: the buffer shows this frame already.
    } else if (cover >= 0) {
        const glm::vec4 c = list.ui[static_cast<size_t>(cover)].color;
        if (!limit) glDisable(GL_SCISSOR_TEST);
        glClearColor(c.x, c.y, c.z, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        timer.mark("cover clear");
    } else {
        // A first camera over the whole view clears it itself: one clear a frame, not two.
        const auto first = std::min_element(
            list.cameras.begin(), list.cameras.end(),
            [](const DrawCamera& a, const DrawCamera& b) { return a.depth < b.depth; });
        const bool cameraClears = first != list.cameras.end() && first->clearColor.w > 0 &&
                                  first->viewport == glm::vec4(0, 0, 1, 1);
        if (!cameraClears) {
            if (!limit) glDisable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            timer.mark("frame clear");
        }
        gpu_->scene.setGroundDetail(quality_ >= 1);
        gpu_->scene.setVertexLighting(!quality.shadowMap);
        gpu_->scene.render(list, sceneW, sceneH,
                           quality.shadowMap ? ShadowStyle::Map : ShadowStyle::Blobs,
                           gpu_->textures);
    }
    if (!flat) gpu_->targets.resolveScene();
    timer.mark("resolve/smoothing");
    glDisable(GL_SCISSOR_TEST);
    gpu_->ui.draw(list.ui, list.overlayLines, drawableWidth_, drawableHeight_, gpu_->textures,
                  cover >= 0, limit);
    timer.mark("ui");
    gpu_->targets.present();
    markBackBuffer();
    SDL_GL_SwapWindow(window_.get());
    timer.mark("present+swap");
    timer.endFrame();
    // A program built on first use keeps the compiler's tables only until the frame ends.
    // Nothing to let go costs the driver nothing.
    glReleaseShaderCompiler();
    rendered_ = true;
}

bool SdlBackend::saveScreenshot(const std::string& path) {
    if (!rendered_) return false;
    PixelImage frame;
    if (!gpu_->targets.read(&frame)) {
        spdlog::error("cannot read the frame back for {} (frames are kept only when asked)", path);
        return false;
    }
    if (!writePng(path, frame)) {
        spdlog::error("cannot write screenshot {}", path);
        return false;
    }
    return true;
}

void SdlBackend::setVsync(int count) {
    // Adaptive sync (-1) is not everywhere; plain sync is the next best.
    if (SDL_GL_SetSwapInterval(count) != 0 && count < 0) SDL_GL_SetSwapInterval(1);
}

double SdlBackend::waitFrame(int targetFrameRate) {
    if (targetFrameRate > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / targetFrameRate));
        deadline_ += period;
        const auto now = Clock::now();
        // After a long frame start afresh instead of rushing to catch up.
        if (deadline_ < now - period) deadline_ = now;
        std::this_thread::sleep_until(deadline_);
    }
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    if (targetFrameRate <= 0) deadline_ = now;
    return seconds;
}

void SdlBackend::waitForEvents() {
    // Leaves the event in the queue for the next pollInput.
    SDL_WaitEvent(nullptr);
    // Back from away: the surface may be a new one.
    age_.restart();
    gpu_->damage.invalidate();
    // The first frame back starts a fresh frame clock.
    lastFrame_ = deadline_ = Clock::now();
}

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(const WindowSettings& settings, std::string* why,
                                        const std::string& assetsDir) {
    auto backend = std::make_unique<SdlBackend>();
    std::string reason;
    if (!backend->init(settings, findAssets(assetsDir), &reason)) {
        if (why) *why = reason;
        return nullptr;
    }
    return backend;
}

}  // namespace eng
