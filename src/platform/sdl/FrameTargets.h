#pragma once
// The offscreen framebuffers behind the quality levels. The scene renders at the level's
// scale (and sample count) and is resolved into the frame buffer at full size, or drawn
// into a texture that the smoothing pass reads while writing the frame; the UI draws
// over it there, and the frame is copied to the window. The frame buffer keeps the last frame
// after the swap, which is what screenshots read. Without kept frames the window's own
// framebuffer is the frame buffer: one full-screen copy less, and nothing to read back.
#include <string>

#include "platform/sdl/EdgeSmoothing.h"
#include "platform/sdl/GlHandles.h"
#include "platform/sdl/ImageIo.h"
#include "platform/sdl/PassTimer.h"

namespace eng {

struct QualitySettings {
    float renderScale = 1.0f;
    int samples = 0;           // MSAA samples, 0 for none
    bool shadowMap = false;    // blob shadows without
    bool smoothEdges = false;  // screen-space anti-aliasing of a single-sample scene
};

// What each level asks for.
QualitySettings qualitySettings(int level);

class FrameTargets {
  public:
    // windowDepth: the window's framebuffer has a depth buffer the scene can draw with.
    explicit FrameTargets(bool keepFrames = true, bool windowDepth = true)
        : keepFrames_(keepFrames), windowDepth_(windowDepth) {}

    // (Re)creates the buffers if the size or settings changed; false if GL refuses them.
    bool prepare(int width, int height, const QualitySettings& quality, std::string* why);

    // Binds the buffer the scene draws into (building it on first use) and returns its size.
    void bindScene(int* width, int* height);
    // Binds the frame buffer itself for a frame without 3D content: no scene buffer to fill
    // and copy.
    void bindFrame(int* width, int* height) const;
    // Makes the buffers and the pass the next scene frame needs, ahead of it.
    void prepareScene();
    // Scales or resolves the scene into the frame buffer and binds that for the UI.
    void resolveScene();
    // Copies the frame to the window's framebuffer (to be swapped next).
    void present() const;
    // The last frame, rows top to bottom, opaque; false when frames are not kept.
    bool read(PixelImage* out) const;

    // Counts the times the buffers were made anew, which loses what they held.
    int generation() const { return generation_; }
    int width() const { return width_; }
    void setPassTimer(PassTimer* timer) { timer_ = timer; }
    int height() const { return height_; }

  private:
    struct Target {
        gl::Framebuffer fbo;
        gl::Renderbuffer color, depth;
    };
    static bool build(Target& t, int w, int h, int samples, bool depth, std::string* why);
    // Builds the pass and the texture the scene draws into for it; false if it cannot be had.
    bool prepareSmoothing();

    GLuint frameId() const { return keepFrames_ ? frame_.fbo.id() : 0; }
    // The frame buffer can take the scene's depth: a kept frame makes its own.
    bool frameHasDepth() const { return keepFrames_ || windowDepth_; }

    Target frame_, scene_;
    EdgeSmoothing smoothing_;
    gl::Framebuffer smoothFbo_;
    gl::Texture smoothColor_;
    gl::Renderbuffer smoothDepth_;
    bool smoothingFailed_ = false;
    bool keepFrames_;
    bool windowDepth_;
    bool prepared_ = false;
    bool separateScene_ = false;
    int generation_ = 0;
    int width_ = 0, height_ = 0, sceneWidth_ = 0, sceneHeight_ = 0;
    QualitySettings quality_{};
    PassTimer* timer_ = nullptr;
};

}  // namespace eng
