#include "platform/sdl/FrameTargets.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

QualitySettings qualitySettings(int level) {
    // Full size at the lowest level too: its per-vertex light is cheap enough that scaling a
    // smaller scene up would cost more than it saves, and look softer.
    if (level <= 0) return {1.0f, 0, false, false};
    if (level == 1) return {1.0f, 0, false, false};
    // The top level gets the sun's shadow map and smoothed edges. Multisampled buffers would
    // take four times the scene's memory and fill on a software renderer; the smoothing pass
    // needs one single-sample image.
    return {1.0f, 0, true, true};
}

bool FrameTargets::build(Target& t, int w, int h, int samples, bool depth, std::string* why) {
    t.fbo = gl::makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.id());
    t.color = gl::makeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, t.color.id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color.id());
    if (depth) {
        t.depth = gl::makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth.id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  t.depth.id());
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (why) {
            *why = "framebuffer " + std::to_string(w) + "x" + std::to_string(h) + " with " +
                   std::to_string(samples) + " samples is incomplete (status " +
                   std::to_string(status) + ")";
        }
        return false;
    }
    return true;
}

bool FrameTargets::prepare(int width, int height, const QualitySettings& quality,
                           std::string* why) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (prepared_ && width == width_ && height == height_ &&
        quality.renderScale == quality_.renderScale && quality.samples == quality_.samples &&
        quality.smoothEdges == quality_.smoothEdges)
        return true;
    width_ = width;
    height_ = height;
    quality_ = quality;
    prepared_ = false;
    ++generation_;
    separateScene_ = quality.samples > 0 || quality.renderScale != 1.0f;
    smoothFbo_ = gl::Framebuffer{};
    smoothColor_ = gl::Texture{};
    smoothDepth_ = gl::Renderbuffer{};
    // The frame needs depth only when the scene draws straight into it.
    if (keepFrames_ && !build(frame_, width, height, 0, !separateScene_, why)) {
        frame_ = Target{};
        return false;
    }
    prepared_ = true;
    sceneWidth_ =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * quality.renderScale)));
    sceneHeight_ = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(height) * quality.renderScale)));
    // Built when a frame first has a scene: the 2D screens never need it.
    scene_ = Target{};
    if (!separateScene_) {
        sceneWidth_ = width;
        sceneHeight_ = height;
    }
    return true;
}

void FrameTargets::bindScene(int* width, int* height) {
    // A scene that cannot draw into the frame for want of depth gets a buffer of its own (the
    // smoothing pass brings one, if it can be had).
    if (!separateScene_ && !frameHasDepth() && !(quality_.smoothEdges && prepareSmoothing()))
        separateScene_ = true;
    if (separateScene_ && !scene_.fbo) {
        std::string why;
        if (!build(scene_, sceneWidth_, sceneHeight_, quality_.samples, true, &why)) {
            spdlog::warn("{}; the scene draws at full size without anti-aliasing", why);
            scene_ = Target{};
            separateScene_ = false;
            sceneWidth_ = width_;
            sceneHeight_ = height_;
            // Drawn straight into the frame now, which then needs a depth buffer.
            ++generation_;
            if (keepFrames_ && !build(frame_, width_, height_, 0, true, &why))
                spdlog::error("{}; the scene draws without depth", why);
        }
    }
    GLuint target = separateScene_ ? scene_.fbo.id() : frameId();
    if (!separateScene_ && quality_.smoothEdges && prepareSmoothing()) target = smoothFbo_.id();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    *width = sceneWidth_;
    *height = sceneHeight_;
}

void FrameTargets::prepareScene() {
    if (!separateScene_ && quality_.smoothEdges) prepareSmoothing();
}

void FrameTargets::bindFrame(int* width, int* height) const {
    glBindFramebuffer(GL_FRAMEBUFFER, frameId());
    glViewport(0, 0, width_, height_);
    *width = width_;
    *height = height_;
}

bool FrameTargets::prepareSmoothing() {
    if (!smoothing_.ready() && !smoothingFailed_) {
        std::string log;
        smoothingFailed_ = !smoothing_.init(&log);
        if (smoothingFailed_) spdlog::warn("{}; the scene's edges stay sharp", log);
    }
    if (smoothingFailed_) return false;
    if (smoothFbo_) return true;
    // The scene draws into a texture the pass reads while writing the frame: no copy.
    smoothColor_ = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, smoothColor_.id());
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width_, height_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    smoothDepth_ = gl::makeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, smoothDepth_.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    smoothFbo_ = gl::makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, smoothFbo_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smoothColor_.id(),
                           0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              smoothDepth_.id());
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        spdlog::warn("the smoothed scene's framebuffer is incomplete; the scene's edges stay sharp");
        smoothingFailed_ = true;
        smoothFbo_ = gl::Framebuffer{};
        smoothColor_ = gl::Texture{};
        smoothDepth_ = gl::Renderbuffer{};
        return false;
    }
    return true;
}

void FrameTargets::resolveScene() {
    if (separateScene_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo.id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameId());
        const bool sameSize = sceneWidth_ == width_ && sceneHeight_ == height_;
        glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_,
                          GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
        // Tiled GPUs need not write the scene's buffers back to memory.
        const GLenum discard[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, discard);
    } else if (quality_.smoothEdges && smoothFbo_) {
        glBindFramebuffer(GL_FRAMEBUFFER, frameId());
        glViewport(0, 0, width_, height_);
        smoothing_.draw(smoothFbo_.id(), smoothColor_.id(), width_, height_, timer_);
        const GLenum depth[] = {GL_DEPTH_ATTACHMENT};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, smoothFbo_.id());
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 1, depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameId());
    glViewport(0, 0, width_, height_);
}

void FrameTargets::present() const {
    if (!keepFrames_) return;  // drawn in the window already
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    const GLenum depth[] = {GL_DEPTH_ATTACHMENT};
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 1, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool FrameTargets::read(PixelImage* out) const {
    if (!frame_.fbo) return false;
    PixelImage image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    while (glGetError() != GL_NO_ERROR) {
    }  // only this read's errors count below
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo.id());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom to top; images run top to bottom.
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<unsigned char> swap(row);
    for (int y = 0; y < height_ / 2; ++y) {
        unsigned char* a = image.rgba.data() + static_cast<size_t>(y) * row;
        unsigned char* b = image.rgba.data() + static_cast<size_t>(height_ - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    *out = std::move(image);
    return true;
}

}  // namespace eng
