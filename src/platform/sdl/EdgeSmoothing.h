#pragma once
// A screen-space anti-aliasing pass: reads a single-sample scene image and softens its
// high-contrast edges along their direction while copying it to the bound framebuffer.
// Costs a fraction of the memory and fill of multisampled buffers on a software renderer.
//
// Most of a farm is flat colour or a gentle gradient, which the filter leaves as it is, so
// the pass first marks the tiles that hold an edge (a small grid, one pixel a tile), copies
// the image whole and runs the filter over the marked tiles only.
#include <string>

#include "platform/sdl/GlHandles.h"
#include "platform/sdl/PassTimer.h"

namespace eng {

class EdgeSmoothing {
  public:
    static constexpr int kTile = 16;  // pixels a side

    // Builds the programs; false (with the compiler's log) if GL refuses them.
    bool init(std::string* why);
    bool ready() const { return (filterTiles_ && mask_) || filterAll_; }
    // Draws `scene` (a width x height texture, linearly filtered and clamped at its edges,
    // the colour of `sceneFbo`) over the bound draw framebuffer's 0,0,width,height.
    void draw(GLuint sceneFbo, GLuint scene, int width, int height, PassTimer* timer = nullptr);
    // The filter over every pixel in one pass: what the tiles must add up to, and the way
    // when the tile grid cannot be had. False if its program cannot be built.
    bool drawEverywhere(GLuint scene, int width, int height);
    // The tiles the last draw filtered, and all of them.
    int edgeTiles() const;
    int tiles() const { return columns_ * rows_; }

  private:
    bool prepareTiles(int width, int height);
    bool buildFilterAll(std::string* log);
    void setFilter(GLuint program, int width, int height) const;

    gl::Program filterAll_, filterTiles_, mask_;
    gl::VertexArray vao_;
    gl::Texture tileMask_;
    gl::Framebuffer tileFbo_;
    int columns_ = 0, rows_ = 0, width_ = 0, height_ = 0;
    bool filterAllTried_ = false;
};

}  // namespace eng
