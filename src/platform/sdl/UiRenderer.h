#pragma once
// Draws UI items back to front in screen pixels, batched by texture and clip rect: flat or
// sprite images (tint, rounded corners, rotation, fill), text through the font atlas, and the
// debug overlay's lines on top of everything.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/GlHandles.h"
#include "platform/sdl/PassTimer.h"

namespace eng {

class TextureCache;

class UiRenderer {
  public:
    // Needs a current GL context. The font may be null or unloaded: texts are then skipped.
    bool init(const FontAtlas* font, std::string* why);

    // Draws into the bound framebuffer of width x height pixels. With `coverCleared` the
    // covering panel (see coveringItem) is taken as drawn: the caller cleared to its colour.
    // With a `limit` only the pixels inside it are drawn (the rest of the frame is kept).
    void draw(const std::vector<DrawUiItem>& items, const std::vector<std::string>& overlay,
              int width, int height, TextureCache& textures, bool coverCleared = false,
              const ScreenRect* limit = nullptr);

    // The last opaque flat panel covering the whole screen, which hides everything drawn
    // before it; -1 when there is none.
    static int coveringItem(const std::vector<DrawUiItem>& items, int width, int height);

    // Books each batch's time by its kind when profiling; may be null.
    void setPassTimer(PassTimer* timer) { timer_ = timer; }

  private:
    struct Vertex {
        glm::vec2 position;  // pixels
        glm::vec2 local;     // 0..1 across the item's rect, before rotation
        glm::vec2 tex;
        glm::vec4 color;
        glm::vec4 shape;  // rect width, height, corner radius, fill amount
        glm::vec2 mode;   // kind (0 flat, 1 sprite or glyph), fill method
    };
    struct Batch {
        GLuint texture = 0;
        ScreenRect clip;  // w == 0: none
        int program = 0;  // the shader variant
        bool blend = true;
        size_t first = 0, count = 0;     // in indices_, once the frame's batches are laid out
        std::vector<std::uint32_t> own;  // its triangles while the frame is being added
        glm::vec4 bounds{0.0f};          // pixels its triangles reach: x0, y0, x1, y1
    };

    // The rows left visible under the opaque full-width bars drawn after item `index`.
    void visibleRowsBehind(const std::vector<DrawUiItem>& items, int width, int height);
    // The item's clip cut down to its visible rows; false when nothing of it shows.
    bool clipItem(const DrawUiItem& item, size_t index, ScreenRect* clip) const;
    void addImage(const DrawUiItem& item, GLuint texture);
    void addText(const DrawUiItem& item);
    void addOverlay(const std::vector<std::string>& lines, int width, int height);
    struct Program {
        gl::Program program;
        bool tried = false;
        GLint screen = -1, texture = -1;
    };
    // The shader variant for a quad of that kind, corner radius and fill method.
    static int variant(float kind, float radius, float fillMethod);
    bool buildProgram(int variant, std::string* log);
    // Binds the variant (building it on first use); null if it does not build.
    const Program* use(int variant, int width, int height);
    // Picks the batch the next triangles go into: the latest one they can share, going back
    // past batches that nothing of theirs overlaps (`bounds`: x0, y0, x1, y1), so the draw
    // order holds wherever it shows. Their indices then go to `into()`.
    void startBatch(GLuint texture, const ScreenRect& clip, int program, bool blend,
                    const glm::vec4& bounds);
    std::vector<std::uint32_t>& into() { return batches_[current_].own; }
    void addRounded(const DrawUiItem& item, GLuint texture, float radius);
    void pushQuad(const glm::vec2 corners[4], const glm::vec2 local[4], const glm::vec2 tex[4],
                  const glm::vec4& color, const glm::vec4& shape, const glm::vec2& mode);

    const FontAtlas* font_ = nullptr;
    std::array<Program, 6> programs_{};
    gl::VertexArray vao_;
    gl::Buffer vbo_, ibo_;
    gl::Texture atlas_, white_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;  // the first batchCount_ are this frame's; kept for reuse
    size_t batchCount_ = 0, current_ = 0;
    std::vector<GlyphQuad> glyphs_;
    std::vector<glm::vec2> visibleRows_;  // per item: first and end row not hidden later
    glm::vec2 screen_{0.0f};
    ScreenRect clip_;  // of the item being added
    PassTimer* timer_ = nullptr;
};

}  // namespace eng
