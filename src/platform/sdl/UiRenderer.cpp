/*
 * Draws a list of UI items in order, with an optional text overlay on top. Each frame, draw skips
 * what opaque items hide, turns the rest into vertices in one shared array, and files their
 * indices into batches of equal program, texture, clip and blending; it then uploads everything
 * once and issues one call per batch. The add methods read the clip from clip_, which draw sets
 * before calling them, and each starts a batch before adding indices. A successful init has to
 * come first.
 */
#include "platform/sdl/UiRenderer.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiDamage.h"

namespace eng {
namespace {

// Pixels with y down become clip space with y up: on an 800 by 600 screen (0, 0) maps to (-1, 1)
// and (800, 600) to (1, -1).
constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aTex;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aMode;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vTex;
out vec4 vColor;
flat out vec4 vShape;
flat out vec2 vMode;
void main() {
    vLocal = aLocal;
    vTex = aTex;
    vColor = aColor;
    vShape = aShape;
    vMode = aMode;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Built in variants: FLAT or SPRITE (text is a sprite of the glyph atlas, whose texels read
// as white with their coverage for alpha), and ROUNDED or FILL (which also rounds)
// for the quads that need them; a software renderer pays per pixel for every line of it,
// taken or not, so a plain quad gets a plain program.
// Pixel distances need more than mediump's 11 bits on a large screen.
constexpr const char* kUiFragmentBody = R"(
precision highp float;
in vec2 vLocal;
in vec2 vTex;
in vec4 vColor;
flat in vec4 vShape;
flat in vec2 vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
const float kTurn = 6.2831853;
void main() {
#ifdef FILL
    int method = int(vMode.y + 0.5);
    float fill = vShape.w;
    if (method == 1 && vLocal.x > fill) discard;
    if (method == 2 && 1.0 - vLocal.y > fill) discard;
    if (method == 3) {
        // Clockwise from twelve o'clock, y up.
        vec2 p = vec2(vLocal.x - 0.5, 0.5 - vLocal.y);
        float a = atan(p.x, p.y);
        if (a < 0.0) a += kTurn;
        if (a > fill * kTurn) discard;
    }
#endif
    vec4 c = vColor;
#if defined(SPRITE)
    c *= texture(uTexture, vTex);
#endif
#if defined(ROUNDED) || defined(FILL)
    float r = vShape.z;
    if (r > 0.0) {
        vec2 size = vShape.xy;
        vec2 q = abs((vLocal - 0.5) * size) - (size * 0.5 - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    // A rim drawn around a rounded shape stops at its rect, as a single quad does.
    if (c.a <= 0.0 || vLocal != clamp(vLocal, 0.0, 1.0)) discard;
#endif
    fragColor = c;
}
)";

// The kind is also the low part of a variant number and the index into kKinds in buildProgram, so
// the values and that table must agree.
constexpr float kKindFlat = 0, kKindSprite = 1;
constexpr GLuint kAnyTexture = 0;  // flat quads ignore the texture and join any batch

// The codes are those the FILL part of the fragment shader compares with. Zero matches none of its
// cuts, so the quad stays whole.
float fillMethodCode(FillMethod m) {
    switch (m) {
        case FillMethod::None:
            return 0;
        case FillMethod::Horizontal:
            return 1;
        case FillMethod::Vertical:
            return 2;
        case FillMethod::Radial360:
            return 3;
    }
    return 0;
}

bool sameClip(const ScreenRect& a, const ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// All clips without a width become the same default rect, so sameClip treats them as equal and
// their items can share a batch.
ScreenRect effectiveClip(const DrawUiItem& item) {
    return item.clip.w > 0 ? item.clip : ScreenRect{};
}

}  // namespace

bool UiRenderer::init(const FontAtlas* font, std::string* why) {
    std::string log;
    // The everyday ones now, so a broken driver shows at start-up (every level draws a
    // rounded sprite), and the flat fill of the level's progress bars and circle: built on
    // first use, it would bring the compiler's tables (megabytes) back mid-level, on top of
    // everything the level holds. The rest on first use.
    for (int v : {variant(kKindFlat, 0, 0), variant(kKindSprite, 0, 0), variant(kKindFlat, 1, 0),
                  variant(kKindSprite, 1, 0), variant(kKindFlat, 0, 1)}) {
        // These are variants 0 to 4; only 5, the sprite with a fill, waits for its first use. One
        // failure ends init before any buffer is made.
        if (!buildProgram(v, &log)) {
            if (why) *why = "UI shaders: " + log;
            return false;
        }
    }

    vao_ = gl::makeVertexArray();
    vbo_ = gl::makeBuffer();
    ibo_ = gl::makeBuffer();
    glBindVertexArray(vao_.id());
    // The attribute pointers below remember the array buffer bound when they are set, and the
    // vertex array remembers the element buffer. Both must be bound before the loop, with the
    // vertex array bound first.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.id());
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const struct {
        GLint size;
        size_t offset;
    } attributes[] = {{2, offsetof(Vertex, position)}, {2, offsetof(Vertex, local)},
                      {2, offsetof(Vertex, tex)},      {4, offsetof(Vertex, color)},
                      {4, offsetof(Vertex, shape)},    {2, offsetof(Vertex, mode)}};
    // The index is the location in the vertex shader, so the table's order must follow the layout
    // numbers there. A change to Vertex needs a matching change in both.
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(attributes[i].offset));
    }
    glBindVertexArray(0);

    // A font that did not load counts as none, so addText and addOverlay need to test only the
    // pointer. The font is not copied and is used again at every layout: it must outlive the
    // renderer.
    font_ = font && font->loaded() ? font : nullptr;
    if (font_) {
        atlas_ = gl::makeTexture();
        glBindTexture(GL_TEXTURE_2D, atlas_.id());
        // The atlas has one byte per texel. With GL's default row alignment of 4, a width such as
        // 510 would be read as 512 bytes a row and the glyphs would come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->atlasWidth(), font_->atlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font_->pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Drawn by the sprite program: one program fewer to build and keep.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    return true;
}

// Two kinds times three shapes give 0 to 5. A fill wins over a radius because its program rounds
// as well. A sprite with radius 8 and no fill is 1 + 2 * 1 = 3, which buildProgram splits back
// into kind 1 and shape 1.
int UiRenderer::variant(float kind, float radius, float fillMethod) {
    const int shape = fillMethod != 0 ? 2 : radius > 0 ? 1 : 0;
    return static_cast<int>(kind) + 2 * shape;
}

bool UiRenderer::buildProgram(int v, std::string* log) {
    Program& p = programs_[static_cast<size_t>(v)];
    // Set before the attempt, so a variant that fails is not compiled again each frame.
    p.tried = true;
    static constexpr const char* kKinds[] = {"FLAT", "SPRITE"};
    static constexpr const char* kShapes[] = {"PLAIN", "ROUNDED", "FILL"};
    // The version line must come first in a GLSL source, so the defines go between it and the
    // shared body.
    const std::string defines = std::string("#version 300 es\n#define ") + kKinds[v % 2] +
                                "\n#define " + kShapes[v / 2] + "\n";
    p.program = gl::buildProgram(kUiVertex, (defines + kUiFragmentBody).c_str(), log);
    if (!p.program) return false;
    p.screen = glGetUniformLocation(p.program.id(), "uScreen");
    p.texture = glGetUniformLocation(p.program.id(), "uTexture");
    return true;
}

// Returns null for a variant that does not build, and logs the reason only at the first try. The
// caller must then skip the draw, since the program bound before is still in use.
const UiRenderer::Program* UiRenderer::use(int v, int width, int height) {
    Program& p = programs_[static_cast<size_t>(v)];
    if (!p.tried) {
        std::string log;
        if (!buildProgram(v, &log)) spdlog::error("UI shader variant {}: {}", v, log);
    }
    if (!p.program) return nullptr;
    glUseProgram(p.program.id());
    // Uniforms belong to a program, so each one needs the current screen size when it is bound.
    // The sampler reads unit 0, the unit draw makes active.
    glUniform2f(p.screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(p.texture, 0);
    return &p;
}

// Looks for a batch to join, from the newest back. Joining an older batch draws the new shape
// below all batches in between, so the search stops at the first one whose box it overlaps. A
// matching batch may overlap, as its indices are drawn in the order they were added. Two panels
// with a distant text between them thus take one batch, and the text another.
void UiRenderer::startBatch(GLuint texture, const ScreenRect& clip, int program, bool blend,
                            const glm::vec4& bounds) {
    const auto overlaps = [&bounds](const glm::vec4& b) {
        // Boxes are left, top, right, bottom. Those that merely share an edge do not overlap.
        return bounds.x < b.z && b.x < bounds.z && bounds.y < b.w && b.y < bounds.w;
    };
    for (size_t k = batchCount_; k-- > 0;) {
        Batch& b = batches_[k];
        if (sameClip(b.clip, clip) && b.program == program && b.blend == blend &&
            (texture == kAnyTexture || b.texture == kAnyTexture || b.texture == texture)) {
            if (b.texture == kAnyTexture) b.texture = texture;
            // The joined box may cover gaps between its shapes. That can end a later search too
            // early and cost a batch, but it cannot put a shape in the wrong order.
            b.bounds = glm::vec4(
                glm::min(glm::vec2(b.bounds), glm::vec2(bounds)),
                glm::max(glm::vec2(b.bounds.z, b.bounds.w), glm::vec2(bounds.z, bounds.w)));
            current_ = k;
            return;
        }
        // What is drawn later must stay over it.
        if (overlaps(b.bounds)) break;
    }
    // Batches are reused from frame to frame and batchCount_ says how many are live, so each field
    // has to be reset here. Clearing the index list keeps its memory.
    if (batchCount_ == batches_.size()) batches_.emplace_back();
    Batch& b = batches_[batchCount_];
    b.texture = texture;
    b.clip = clip;
    b.program = program;
    b.blend = blend;
    b.own.clear();
    b.bounds = bounds;
    current_ = batchCount_++;
}

// Corners must go around the quad, since both triangles share the diagonal from the first to the
// third. With 8 vertices present the indices are 8, 9, 10 and 8, 10, 11. They go to the batch
// chosen by the last startBatch.
void UiRenderer::pushQuad(const glm::vec2 corners[4], const glm::vec2 local[4],
                          const glm::vec2 tex[4], const glm::vec4& color, const glm::vec4& shape,
                          const glm::vec2& mode) {
    const auto v = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i], local[i], tex[i], color, shape, mode});
    into().insert(into().end(), {v, v + 1, v + 2, v, v + 2, v + 3});
}

// Expects what addImage ensures: no partial fill, and a radius from 1 up to half the shorter side.
// A larger one would make the corner arcs cross.
void UiRenderer::addRounded(const DrawUiItem& item, GLuint texture, float radius) {
    // A polygon for the inside, where every pixel is covered, and a thin rim around it where
    // the corner distance works out the anti-aliased edge: big round shapes (hills, buttons)
    // then cost a plain fill.
    const ScreenRect& r = item.rect;
    const glm::vec2 size{r.w, r.h};
    const glm::vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float a = glm::radians(item.rotationDeg);
    const float c = std::cos(a), s = std::sin(a);
    const auto place = [&](glm::vec2 p) {  // item pixels, from its top left, to the screen
        const glm::vec2 d = p - size * 0.5f;
        return centre + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
    };
    // Chords may stray a pixel and a half from the arc: the rim's shader works out the edge
    // exactly wherever the band is, and every extra sliver triangle costs a software
    // renderer more to set up than the few more rim pixels it saves.
    const float step = 2.0f * std::acos(std::max(1.0f - 1.5f / std::max(radius, 0.5f), 0.0f));
    // The number of chords per quarter circle. Radius 12 gives a step of about 1.01 and so 2
    // chords; radius 1 gives 1. Very large radii stop at 32 chords.
    const int n = std::clamp(static_cast<int>(std::ceil(1.5707964f / step)), 1, 32);
    // Half a pixel inside the arc the shader's distance is -0.5 and coverage reaches 1, so the
    // plain program can fill up to there. Half a pixel outside it reaches 0. For radius 12 and 2
    // chords, the outer points lie at 12.5 / cos(0.39), about 13.5, which puts the chord middles
    // at 12.5.
    const float inner = std::max(radius - 0.5f, 0.0f);
    // Outside the arc by half a pixel at the chords too, where the rim is thinnest.
    const float outer = (radius + 0.5f) / std::cos(0.7853982f / static_cast<float>(n));
    // Clockwise from the top left, the same order as the quarter turns of the loops below, which
    // start at the left side and go up.
    const glm::vec2 centres[4] = {{radius, radius},
                                  {r.w - radius, radius},
                                  {r.w - radius, r.h - radius},
                                  {radius, r.h - radius}};
    const bool kind = texture != 0;
    const glm::vec4 shape{r.w, r.h, radius, 1.0f};
    const glm::vec2 mode{kind ? kKindSprite : kKindFlat, 0};
    const auto vertex = [&](glm::vec2 p) {
        // Rim points can fall outside 0 to 1 here. The rounded program discards those pixels,
        // which keeps the shape within its rect.
        const glm::vec2 local = p / size;
        return Vertex{place(p), local, local, item.color, shape, mode};
    };
    const ScreenRect clip = clip_;
    const int kindCode = kind ? 1 : 0;
    glm::vec4 bounds{1e9f, 1e9f, -1e9f, -1e9f};
    for (glm::vec2 k : {glm::vec2(0), glm::vec2(1, 0), glm::vec2(1), glm::vec2(0, 1)}) {
        const glm::vec2 p = place(k * size);
        bounds = {std::min(bounds.x, p.x), std::min(bounds.y, p.y), std::max(bounds.z, p.x),
                  std::max(bounds.w, p.y)};
    }
    bounds += glm::vec4(-2, -2, 2, 2);  // the rim's edge

    // Inside: a fan around the middle, opaque when the colour is.
    startBatch(texture, clip, variant(static_cast<float>(kindCode), 0, 0),
               kind || item.color.w < 1.0f, bounds);
    const auto middle = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back(vertex(size * 0.5f));
    const auto ringStart = static_cast<std::uint32_t>(vertices_.size());
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= n; ++i) {
            const float t =
                3.1415927f + 1.5707964f * (static_cast<float>(k) +
                                           static_cast<float>(i) / static_cast<float>(n));
            vertices_.push_back(vertex(centres[k] + inner * glm::vec2(std::cos(t), std::sin(t))));
        }
    const auto points = static_cast<std::uint32_t>(4 * (n + 1));
    // The modulo closes the ring. Two chords per corner make 3 points each, so 12 points and 12
    // triangles; the straight sides come from joining one corner's last point to the next one's
    // first.
    for (std::uint32_t i = 0; i < points; ++i)
        into().insert(into().end(), {middle, ringStart + i, ringStart + (i + 1) % points});

    // The rim: from the inside's outline out to where coverage ends.
    startBatch(texture, clip, variant(static_cast<float>(kindCode), radius, 0), true, bounds);
    // The outer ring uses the same corner order and point count as the inner one, so equal
    // positions in both rings face each other.
    const auto outerStart = static_cast<std::uint32_t>(vertices_.size());
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= n; ++i) {
            const float t =
                3.1415927f + 1.5707964f * (static_cast<float>(k) +
                                           static_cast<float>(i) / static_cast<float>(n));
            vertices_.push_back(vertex(centres[k] + outer * glm::vec2(std::cos(t), std::sin(t))));
        }
    for (std::uint32_t i = 0; i < points; ++i) {
        const std::uint32_t j = (i + 1) % points;
        // The inside's own ring vertices are used again, so fill and rim meet on exactly the same
        // edge, with no gap and no pixel blended twice. This works across batches because indices
        // refer to the one shared vertex array.
        const std::uint32_t a0 = ringStart + i, a1 = ringStart + j;
        const std::uint32_t b0 = outerStart + i, b1 = outerStart + j;
        into().insert(into().end(), {a0, b0, b1, a0, b1, a1});
    }
}

// Draws nothing for an empty rect, a fully transparent colour or a fill of zero or less. Texture 0
// means a plain coloured shape.
void UiRenderer::addImage(const DrawUiItem& item, GLuint texture) {
    const ScreenRect& r = item.rect;
    if (r.w <= 0 || r.h <= 0 || item.color.w <= 0) return;
    if (item.fill != FillMethod::None && item.fillAmount <= 0) return;
    const glm::vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // Positive angles turn counter-clockwise on screen; y runs down.
    const float a = glm::radians(item.rotationDeg);
    // A check on the signs: at 90 degrees the point one pixel right of the centre moves to (0,
    // -1), which is up on screen.
    const float c = std::cos(a), s = std::sin(a);
    const glm::vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 d{(local[i].x - 0.5f) * r.w, (local[i].y - 0.5f) * r.h};
        corners[i] = centre + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
    }
    // A 100 by 20 rect asking for radius 50 gets 10, which makes a pill.
    const float radius = std::clamp(item.cornerRadius, 0.0f, std::min(r.w, r.h) * 0.5f);
    const float fill =
        item.fill == FillMethod::None ? 1.0f : std::clamp(item.fillAmount, 0.0f, 1.0f);
    // A complete fill cuts nothing away, so it is drawn as an unfilled item with a cheaper
    // program.
    const float method = fill >= 1.0f ? 0.0f : fillMethodCode(item.fill);
    const float kind = texture != 0 ? kKindSprite : kKindFlat;
    // A radius under one pixel is not worth a ring of triangles, and a partial fill has to be cut
    // per pixel; both stay one quad.
    if (radius >= 1.0f && method == 0) {
        addRounded(item, texture, radius);
        return;
    }
    // Opaque flat quads need no blending, which a software renderer pays for per pixel.
    const bool blend = kind != kKindFlat || item.color.w < 1.0f || radius > 0 || method != 0;
    glm::vec4 bounds{1e9f, 1e9f, -1e9f, -1e9f};
    for (const glm::vec2& p : corners)
        bounds = {std::min(bounds.x, p.x), std::min(bounds.y, p.y), std::max(bounds.z, p.x),
                  std::max(bounds.w, p.y)};
    // The extra pixel on each side guards the overlap test against shapes that touch the same edge
    // pixels.
    startBatch(texture, clip_, variant(kind, radius, method), blend,
               bounds + glm::vec4(-1, -1, 1, 1));
    // The local coordinates also serve as texture coordinates, so a sprite is stretched over its
    // whole rect.
    pushQuad(corners, local, local, item.color, {r.w, r.h, radius, fill}, {kind, method});
}

void UiRenderer::addText(const DrawUiItem& item) {
    if (!font_ || item.text.empty() || item.color.w <= 0) return;
    glyphs_.clear();
    font_->layout(item.text, item.fontSize, item.rect, item.align, glyphs_);
    if (glyphs_.empty()) return;
    const glm::vec2 centre{item.rect.x + item.rect.w * 0.5f, item.rect.y + item.rect.h * 0.5f};
    const float a = glm::radians(item.rotationDeg);
    const float c = std::cos(a), s = std::sin(a);
    // Bounds of the glyphs, turned about the rect's centre with them.
    glm::vec4 bounds{1e9f, 1e9f, -1e9f, -1e9f};
    // The glyphs are walked twice because the batch is chosen for the whole text: its full box
    // must be known before the first quad goes in.
    for (const GlyphQuad& g : glyphs_)
        for (glm::vec2 p : {glm::vec2(g.x0, g.y0), glm::vec2(g.x1, g.y0), glm::vec2(g.x1, g.y1),
                            glm::vec2(g.x0, g.y1)}) {
            if (item.rotationDeg != 0.0f) {
                const glm::vec2 d = p - centre;
                p = centre + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
            }
            bounds = {std::min(bounds.x, p.x), std::min(bounds.y, p.y), std::max(bounds.z, p.x),
                      std::max(bounds.w, p.y)};
        }
    startBatch(atlas_.id(), clip_, variant(kKindSprite, 0, 0), true,
               bounds + glm::vec4(-1, -1, 1, 1));
    const glm::vec2 zero[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    for (const GlyphQuad& g : glyphs_) {
        glm::vec2 corners[4] = {{g.x0, g.y0}, {g.x1, g.y0}, {g.x1, g.y1}, {g.x0, g.y1}};
        if (item.rotationDeg != 0.0f) {
            for (auto& p : corners) {
                const glm::vec2 d = p - centre;
                p = centre + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
            }
        }
        const glm::vec2 tex[4] = {{g.s0, g.t0}, {g.s1, g.t0}, {g.s1, g.t1}, {g.s0, g.t1}};
        // The plain sprite program reads just colour and texture, so local coordinates and shape
        // are only filler values here.
        pushQuad(corners, zero, tex, item.color, {1, 1, 0, 1}, {kKindSprite, 0});
    }
}

// Builds ordinary items and passes them to addImage and addText, panel first, so the text blends
// over it. Without a font nothing is drawn, not even the panel.
void UiRenderer::addOverlay(const std::vector<std::string>& lines, int width, int height) {
    if (lines.empty() || !font_) return;
    // Readable on a phone and a desktop alike: a fixed share of the screen's height.
    const float size = std::max(14.0f, std::round(static_cast<float>(height) / 40.0f));
    // At a height of 1080 the size is 27; below 560 it stays at 14.
    const float lineH = font_->lineHeight(size);
    float widest = 0;
    for (const auto& line : lines) widest = std::max(widest, font_->lineWidth(line, size));
    const float pad = size * 0.4f;
    // Bottom centre, between the steering controls and the pedals, where it covers no control.
    const float w = widest + 2 * pad, h = lineH * static_cast<float>(lines.size()) + 2 * pad;
    const float x = std::round((static_cast<float>(width) - w) * 0.5f);
    const float y = static_cast<float>(height) - h - pad;
    DrawUiItem panel;
    panel.rect = {x, y, w, h};
    panel.color = {0, 0, 0, 0.6f};
    addImage(panel, 0);
    DrawUiItem text;
    text.align = TextAlign::Left;
    text.fontSize = size;
    text.color = {1, 1, 1, 1};
    for (size_t i = 0; i < lines.size(); ++i) {
        text.text = lines[i];
        text.rect = {x + pad, y + pad + lineH * static_cast<float>(i), 0, lineH};
        addText(text);
    }
}

// Finds the topmost item that hides the whole screen, or -1. A sprite, rounding, a turn, a clip or
// a partial fill rules an item out, since each may let something below show through.
int UiRenderer::coveringItem(const std::vector<DrawUiItem>& items, int width, int height) {
    for (size_t i = items.size(); i-- > 0;) {
        const DrawUiItem& it = items[i];
        const bool covers = it.rect.x <= 0 && it.rect.y <= 0 &&
                            it.rect.x + it.rect.w >= static_cast<float>(width) &&
                            it.rect.y + it.rect.h >= static_cast<float>(height);
        if (it.kind == DrawUiItem::Kind::Image && it.sprite.empty() && it.color.w >= 1.0f &&
            it.cornerRadius <= 0 && it.rotationDeg == 0 && it.clip.w <= 0 &&
            (it.fill == FillMethod::None || it.fillAmount >= 1.0f) && covers)
            return static_cast<int>(i);
    }
    return -1;
}

// Goes from the topmost item down and narrows the rows still open. On a 600 high screen a ground
// bar at 500 with height 100 leaves rows 0 to 500 to the items under it; a 50 high header further
// down the list then leaves 50 to 500.
void UiRenderer::visibleRowsBehind(const std::vector<DrawUiItem>& items, int width, int height) {
    // Backdrops, hills and the like lie under a ground strip or a header bar that paints every
    // one of its pixels: the rows under such a bar need not be filled first.
    visibleRows_.resize(items.size());
    // clipItem reads this size and the rows, so this method has to run first in each frame.
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
    float top = 0, bottom = static_cast<float>(height);
    for (size_t i = items.size(); i-- > 0;) {
        // Stored before the item's own bar is counted, as an item does not hide itself.
        visibleRows_[i] = {top, bottom};
        const DrawUiItem& it = items[i];
        const bool opaqueBar = it.kind == DrawUiItem::Kind::Image && it.sprite.empty() &&
                               it.color.w >= 1.0f && it.cornerRadius <= 0 && it.rotationDeg == 0 &&
                               it.clip.w <= 0 &&
                               (it.fill == FillMethod::None || it.fillAmount >= 1.0f) &&
                               it.rect.x <= 0 && it.rect.x + it.rect.w >= static_cast<float>(width);
        if (!opaqueBar || it.rect.h <= 0) continue;
        // Only a bar that reaches the edge of the open range can shrink it. One in the middle
        // would leave two ranges, which a single pair cannot hold, so it is ignored. The limits
        // here and below stop top from passing bottom.
        if (it.rect.y + it.rect.h >= bottom && it.rect.y < bottom)
            bottom = std::max(it.rect.y, top);
        if (it.rect.y <= top && it.rect.y + it.rect.h > top)
            top = std::min(it.rect.y + it.rect.h, bottom);
    }
}

// Returns false when nothing of the item can show. Otherwise the clip is the item's own, narrowed
// to its open rows where needed; a width of zero still means no clip.
bool UiRenderer::clipItem(const DrawUiItem& item, size_t index, ScreenRect* clip) const {
    *clip = effectiveClip(item);
    const float top = visibleRows_[index].x, bottom = visibleRows_[index].y;
    if (top <= 0 && bottom >= screen_.y) return true;
    if (item.kind == DrawUiItem::Kind::Image) {
        // Bounds of the turned rect, with a pixel for the anti-aliased rim.
        const float cy = item.rect.y + item.rect.h * 0.5f;
        // Half the diagonal holds for any angle: a turned 30 by 40 image reaches at most 25 pixels
        // from its centre, or 27 with the margin.
        const float half =
            (item.rotationDeg == 0.0f ? item.rect.h * 0.5f
                                      : 0.5f * std::hypot(item.rect.w, item.rect.h)) +
            2.0f;
        if (cy - half >= bottom || cy + half <= top) return false;
        // An image that lies wholly in the open rows keeps its clip unchanged, which lets it share
        // a batch with its neighbours.
        if (cy - half >= top && cy + half <= bottom) return true;
    }
    // Text may run past its rect, so it is only ever clipped, never left out.
    const ScreenRect c = clip->w > 0 ? *clip : ScreenRect{0, 0, screen_.x, screen_.y};
    const float y0 = std::max(c.y, top), y1 = std::min(c.y + c.h, bottom);
    if (y1 <= y0) return false;
    *clip = {c.x, y0, c.w, y1 - y0};
    return true;
}

// The cover item is left out when coverCleared is set, so the target must already hold its colour.
// A limit cuts the items and the overlay to one rect, such as the one UiDamage returns; null means
// the whole screen.
void UiRenderer::draw(const std::vector<DrawUiItem>& items, const std::vector<std::string>& overlay,
                      int width, int height, TextureCache& textures, bool coverCleared,
                      const ScreenRect* limit) {
    vertices_.clear();
    indices_.clear();
    batchCount_ = 0;
    const int cover = coveringItem(items, width, height);
    visibleRowsBehind(items, width, height);
    // With the cover at index 3, drawing starts at 3, or at 4 when it is already cleared.
    const size_t first = cover < 0 ? 0 : static_cast<size_t>(cover) + (coverCleared ? 1 : 0);
    for (size_t i = first; i < items.size(); ++i) {
        const DrawUiItem& item = items[i];
        if (!clipItem(item, i, &clip_)) continue;
        if (limit) {
            clip_ = clip_.w > 0 ? intersect(clip_, *limit) : *limit;
            // Items that miss the limit must be dropped here: an empty clip has width 0, which
            // further on reads as no clip and would draw them in full.
            if (clip_.w <= 0) continue;
        }
        if (item.kind == DrawUiItem::Kind::Text) {
            addText(item);
        } else {
            // An item without a sprite, or with one that failed to load, gets texture 0 and is
            // drawn as its plain colour.
            addImage(item, textures.get(item.sprite, false));
        }
    }
    clip_ = limit ? *limit : ScreenRect{};
    addOverlay(overlay, width, height);
    clip_ = {};
    if (vertices_.empty()) return;
    // Joins the index lists in batch order, since filling them was interleaved. Lists of 6 and 12
    // indices start at 0 and 6.
    for (size_t k = 0; k < batchCount_; ++k) {
        Batch& b = batches_[k];
        b.first = indices_.size();
        b.count = b.own.size();
        indices_.insert(indices_.end(), b.own.begin(), b.own.end());
    }

    glBindVertexArray(vao_.id());
    // The element buffer binding is stored in the vertex array, so that must be bound before it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);

    // Order alone decides what lies on top, so depth testing is off. Culling is off too, so the
    // winding of the triangles does not matter.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses factor ONE so that an opaque target stays opaque: half-transparent over 1 gives
    // 0.5 + 1 * 0.5 = 1. With the colour's factor it would drop to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // The program in use, or -1 for none. Batches in a row with the same program skip the switch.
    int bound = -1;
    for (size_t k = 0; k < batchCount_; ++k) {
        const Batch& b = batches_[k];
        if (b.count == 0) continue;
        if (b.program != bound) {
            bound = b.program;
            // A variant that does not build leaves its quads out rather than the whole UI.
            if (!use(b.program, width, height)) bound = -1;
        }
        if (bound < 0) continue;
        if (b.blend) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        if (b.clip.w > 0) {
            // Clip rects are y-down pixels; the scissor box is y-up.
            const int x0 = static_cast<int>(std::floor(b.clip.x));
            const int y1 = static_cast<int>(std::ceil(b.clip.y + b.clip.h));
            const int x1 = static_cast<int>(std::ceil(b.clip.x + b.clip.w));
            const int y0 = static_cast<int>(std::floor(b.clip.y));
            glEnable(GL_SCISSOR_TEST);
            // Edges are rounded outward so that a partly covered pixel is kept. On a 600 high
            // screen a clip at y 100 with height 50 ends at 150, so the box starts at 450.
            glScissor(x0, height - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // The offset is in bytes: a batch starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(b.first * sizeof(std::uint32_t)));
        // The names follow the variant numbers. Only flat, unrounded shapes are drawn without
        // blending, so one name is enough for those.
        if (timer_ && timer_->on()) {
            static constexpr const char* kNames[] = {"ui flat",         "ui sprite",
                                                     "ui flat rounded", "ui sprite rounded",
                                                     "ui flat fill",    "ui sprite fill"};
            timer_->mark(b.blend ? kNames[b.program] : "ui flat opaque");
        }
    }
    // Scissor and blending are switched off for whatever draws next; a scissor left on would also
    // crop a later glClear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace eng
