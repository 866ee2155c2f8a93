#pragma once
// The seam between the engine layer and a platform backend. Everything a backend must
// provide is listed here; the engine never includes SDL or GL. The null backend (headless)
// and the SDL2 + GLES3 backend (src/platform/sdl) implement it.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace eng {

class SceneObject;

enum class Primitive {
    Box,
    Cylinder,
    Sphere,
    Cone,
    Plane,
    Wheel,
    RoundBox,
    Reel,
    Fence,
    Canopy,
    Hill,
};
// The shapes above; a game adds its own after them (RenderSystem::addShape).
constexpr int kBuiltinPrimitives = 11;

// One solid shape of a renderer, in world space. Unit shapes: box and plane 1x1(x1) centred,
// cylinder and cone of radius 0.5 and height 1 along y, sphere of radius 0.5. Built ones in
// the same unit bounds: a treaded wheel and a harvester reel along y, a box with rounded
// edges, a fence bay along x (posts at the ends), a faceted tree crown and a low hill. Shapes
// the game adds have their own meshes in the same unit box.
struct DrawMesh {
    Primitive primitive = Primitive::Box;
    glm::mat4 world{1.0f};
    glm::vec4 color{1.0f};
    std::string texture;  // file under assets/, empty for none
    bool shadow = true;   // drops a blob shadow at quality 2
};

struct DrawCamera {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec4 viewport{0, 0, 1, 1};  // normalised x, y, w, h
    glm::vec4 clearColor{0.55f, 0.75f, 0.95f, 1.0f};
    int depth = 0;  // lower draws first
};

struct DrawParticle {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};
};

struct DrawTrail {
    std::vector<glm::vec3> points;  // oldest first, on the ground
    float width = 1.0f;
    glm::vec4 color{0.35f, 0.25f, 0.15f, 1.0f};
};

// Screen rectangles are in pixels, origin top-left, y down.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class TextAlign { Left, Center, Right };

struct DrawUiItem {
    enum class Kind { Image, Text } kind = Kind::Image;
    ScreenRect rect;
    ScreenRect clip;  // items outside are cut away; w == 0 means no clip
    bool clipped = false;
    glm::vec4 color{1.0f};
    std::string sprite;  // image: file under assets/, empty for a flat colour
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    float cornerRadius = 0.0f;  // rounded flat panels and buttons
    float rotationDeg = 0.0f;   // about the rect centre (steering wheel)
    std::string text;           // text
    float fontSize = 24.0f;     // pixels
    TextAlign align = TextAlign::Center;
    // The widget this was drawn for; null for effects with no widget of their own (a shine
    // band). Valid only until the scene changes: for looking at one frame's layout.
    const SceneObject* source = nullptr;
};

struct GizmoBox {
    glm::mat4 world{1.0f};  // unit box
    glm::vec4 color{0, 1, 0, 1};
};

struct RenderList {
    std::vector<DrawCamera> cameras;
    std::vector<DrawMesh> meshes;
    std::vector<DrawParticle> particles;
    std::vector<DrawTrail> trails;
    std::vector<DrawUiItem> ui;  // back to front
    std::vector<GizmoBox> gizmos;
    glm::vec3 lightDirection{-0.4f, -1.0f, -0.3f};
    std::vector<std::string> overlayLines;  // debug overlay text, empty when hidden
};

// Input gathered by the backend for one frame. Pointer positions are in screen pixels.
struct PointerEvent {
    enum class Type { Down, Move, Up } type = Type::Down;
    int id = 0;  // 0 for the mouse, finger ids otherwise
    float x = 0, y = 0;
};

struct InputFrame {
    std::vector<PointerEvent> pointers;
    // Driving axes from keys or a gamepad: -1..1. Backends merge their devices here.
    float throttle = 0, brake = 0, steer = 0;
    bool back = false;           // Esc or the gamepad's back button
    bool action = false;         // held: Space or Enter, the gamepad's A (hold and scrub widgets)
    bool confirm = false;        // Enter, Space or the gamepad's A
    // Moving the keyboard focus on a panel: the arrow keys or the gamepad's pad, Tab and
    // Shift+Tab. Pressed this frame.
    bool focusUp = false, focusDown = false, focusLeft = false, focusRight = false;
    bool focusNext = false, focusPrevious = false;
    bool toggleOverlay = false;  // F1
    bool quit = false;           // window closed
    bool toBackground = false, toForeground = false;
};

// Audio output. Clips are names of files under assets/audio/ without extension.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // A voice is a source's own looping or single clip; returns a voice id (> 0) or 0.
    virtual int play(const std::string& clip, float volume, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual bool isPlaying(int voice) const = 0;
    // A one-shot plays alongside whatever else is playing and cannot be stopped.
    virtual void playOneShot(const std::string& clip, float volume) = 0;
    virtual void pauseAll(bool paused) = 0;
    // Advances null output's clocks; real output ignores it.
    virtual void advance(float /*seconds*/) {}
};

struct WindowSettings {
    int width = 1280, height = 720;
    bool fullscreen = false;
    // Keep each frame in a buffer of its own so saveScreenshot can read it after the swap.
    // Without, frames draw straight into the window, which saves a full-screen copy a frame.
    bool keepFrames = true;
    // The quality level the game will start at, -1 when unknown. A level whose scene draws
    // into a buffer of its own leaves the window without a depth buffer, which it would never
    // use; a later level that draws into the window brings a buffer of its own instead.
    int startQuality = -1;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    virtual void pollInput(InputFrame& out) = 0;
    virtual void render(const RenderList& list) = 0;
    // The engine's call: the list is the backend's to keep (or to empty) from here on.
    virtual void takeRender(RenderList& list) { render(list); }
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual AudioOutput& audio() = 0;
    virtual bool saveScreenshot(const std::string& path) = 0;  // the last rendered frame
    virtual void setVsync(int count) = 0;
    virtual void setQualityLevel(int level) = 0;  // 0, 1, 2
    // A shape beyond the built-in ones, under the id `shape`; a backend that draws nothing
    // need not build it.
    virtual void defineShape(Primitive shape, const MeshBuilder& build, ShapeLook look) {
        (void)shape;
        (void)build;
        (void)look;
    }
    virtual int systemMemoryMB() const = 0;
    // Blocks to hold the target frame rate (window only); returns real seconds since last call.
    virtual double waitFrame(int targetFrameRate) = 0;
    // While the app is in the background: blocks until the platform has an event, spending
    // no time meanwhile (window only; headless returns at once).
    virtual void waitForEvents() {}
};

}  // namespace eng
