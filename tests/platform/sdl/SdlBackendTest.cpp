// Renders known frames in a real window and reads the pixels back through the screenshot.
// Needs a display (xvfb-run gives one); without one the suite skips.
#include "platform/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "looks/FieldLooks.h"
#include "platform/sdl/EdgeSmoothing.h"
#include "platform/sdl/FrameTargets.h"
#include "platform/sdl/GlHandles.h"
#include "platform/sdl/ImageIo.h"
#include "platform/sdl/PrimitiveMeshes.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/TextureCache.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

class SdlBackendTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        dir_ = fs::temp_directory_path() / ("fd_sdl_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "assets" / "fonts");
        fs::create_directories(dir_ / "assets" / "textures");
        fs::copy_file(fs::path(FD_ASSETS_DIR) / "fonts" / "DejaVuSans-Bold.ttf",
                      dir_ / "assets" / "fonts" / "DejaVuSans-Bold.ttf");
        PixelImage green;
        green.width = green.height = 4;
        for (int i = 0; i < 16; ++i) green.rgba.insert(green.rgba.end(), {0, 255, 0, 255});
        writePng((dir_ / "assets" / "textures" / "green.png").string(), green);
        backend_ = makeSdlBackend({}, &why_, (dir_ / "assets").string()).release();
    }
    static void TearDownTestSuite() {
        delete backend_;  // the suite's one window, shared so tests stay quick
        backend_ = nullptr;
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        ASSERT_NE(backend_, nullptr) << why_;
        backend_->setQualityLevel(1);
    }

    // A list with one camera at `eye` looking at the origin.
    static RenderList lookingAtOrigin(glm::vec3 eye) {
        RenderList list;
        DrawCamera cam;
        cam.position = eye;
        cam.view = glm::lookAt(cam.position, glm::vec3(0), glm::vec3(0, 1, 0));
        cam.projection = glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.1f, 100.0f);
        list.cameras.push_back(cam);
        return list;
    }
    static RenderList sky() { return lookingAtOrigin({0, 0, 5}); }
    // A list with one camera at `eye` looking at `target`, seeing as far as the game's does.
    static RenderList looking(glm::vec3 eye, glm::vec3 target) {
        RenderList list;
        DrawCamera cam;
        cam.position = eye;
        cam.view = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
        cam.projection = glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.3f, 1500.0f);
        list.cameras.push_back(cam);
        return list;
    }
    // Fills the window magenta, so that a pixel the next frame leaves unpainted stands out.
    void fillMagenta() {
        RenderList fill;
        fill.ui.push_back(image({0, 0, 1280, 720}, {1, 0, 1, 1}));
        frame(fill);
    }
    // A pale 40 m square of ground round the origin.
    static DrawMesh ground() {
        DrawMesh g;
        g.primitive = Primitive::Plane;
        g.world = glm::scale(glm::mat4(1), glm::vec3(40, 1, 40));
        g.color = {0.8f, 0.8f, 0.8f, 1};
        return g;
    }
    static DrawUiItem image(ScreenRect rect, glm::vec4 color) {
        DrawUiItem item;
        item.rect = rect;
        item.color = color;
        return item;
    }
    static DrawUiItem text(const std::string& s, ScreenRect rect, TextAlign align) {
        DrawUiItem item;
        item.kind = DrawUiItem::Kind::Text;
        item.text = s;
        item.rect = rect;
        item.align = align;
        item.fontSize = 48;
        item.color = {0, 0, 0, 1};
        return item;
    }

    // Renders and reads the frame back from the PNG the screenshot writes.
    PixelImage frame(const RenderList& list) {
        backend_->render(list);
        const std::string path = (dir_ / "shot.png").string();
        EXPECT_TRUE(backend_->saveScreenshot(path));
        PixelImage img;
        EXPECT_TRUE(loadImage(path, &img)) << "screenshot is not a readable PNG";
        return img;
    }
    static Rgb at(const PixelImage& img, int x, int y) {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
        return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
    }
    static bool dark(Rgb c) { return c.r < 70 && c.g < 70 && c.b < 70; }
    static bool blue(Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; }
    static bool green(Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; }
    static bool red(Rgb c) { return c.r > 120 && c.g < 60 && c.b < 60; }

    // Bounding box of dark pixels inside a rect: x0, y0, x1, y1; x0 > x1 when none.
    static glm::ivec4 darkBox(const PixelImage& img, ScreenRect r, int* count = nullptr) {
        glm::ivec4 box{img.width, img.height, -1, -1};
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                if (dark(at(img, x, y))) {
                    ++n;
                    box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x),
                           std::max(box.w, y)};
                }
        if (count) *count = n;
        return box;
    }

    static inline Backend* backend_ = nullptr;
    static inline std::string why_;
    static inline fs::path dir_;
};

TEST_F(SdlBackendTest, DrawsABoxAFilledImageAndText) {
    RenderList list = sky();
    DrawMesh box;
    box.world = glm::scale(glm::mat4(1), glm::vec3(2));
    box.color = {1, 0, 0, 1};
    list.meshes.push_back(box);
    DrawUiItem bar = image({40, 560, 400, 100}, {0, 0, 1, 1});
    bar.fill = FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    list.ui.push_back(bar);
    const ScreenRect label{760, 40, 480, 120};
    list.ui.push_back(text("Field Day", label, TextAlign::Center));

    const PixelImage img = frame(list);
    ASSERT_EQ(img.width, backend_->screenWidth());
    ASSERT_EQ(img.height, backend_->screenHeight());
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    EXPECT_TRUE(red(at(img, 640, 360)));
    EXPECT_FALSE(red(at(img, 1200, 680)));
    EXPECT_TRUE(blue(at(img, 60, 610)));
    EXPECT_TRUE(blue(at(img, 230, 610)));
    EXPECT_FALSE(blue(at(img, 250, 610)));
    EXPECT_FALSE(blue(at(img, 420, 610)));
    int darkPixels = 0;
    darkBox(img, label, &darkPixels);
    EXPECT_GT(darkPixels, 300);
    int strayDark = 0;
    darkBox(img, {760, 180, 480, 100}, &strayDark);
    EXPECT_EQ(strayDark, 0);
}

TEST_F(SdlBackendTest, AShapeTheGameDefinesDrawsAndOneNobodyDefinedIsSkipped) {
    const auto added = static_cast<Primitive>(kBuiltinPrimitives + 30);
    backend_->defineShape(added, [] { return buildPrimitive(Primitive::Box); }, {});
    RenderList list = sky();
    DrawMesh m;
    m.world = glm::scale(glm::mat4(1), glm::vec3(2));
    m.color = {1, 0, 0, 1};
    m.primitive = static_cast<Primitive>(kBuiltinPrimitives + 29);  // below it, never defined
    list.meshes.push_back(m);
    EXPECT_FALSE(red(at(frame(list), 640, 360)));
    list.meshes[0].primitive = added;
    EXPECT_TRUE(red(at(frame(list), 640, 360)));
}

// Shapes that show small are drawn with cheaper meshes: they must cover about what the full
// mesh covers, in the same place.
TEST_F(SdlBackendTest, ShapesFarOffCoverWhatTheirFullMeshWould) {
    struct Case {
        Primitive shape;
        const char* name;
        glm::vec3 scale;
        float distance;
    };
    const Case cases[] = {{Primitive::Cylinder, "cylinder", {2.4f, 2.4f, 2.4f}, 80},
                          {Primitive::Fence, "fence", {1.0f, 0.52f, 0.4f}, 71},
                          {Primitive::Canopy, "canopy", {0.9f, 0.9f, 0.9f}, 80},
                          {Primitive::RoundBox, "round box", {1.6f, 1.0f, 1.2f}, 60}};
    int id = kBuiltinPrimitives + 40;
    for (const Case& c : cases) {
        // The same shape as one the game adds, which has only its full mesh.
        const auto full = static_cast<Primitive>(id++);
        backend_->defineShape(full, [&] { return buildPrimitive(c.shape); }, {});
        const auto covered = [&](Primitive shape) {
            RenderList list;
            DrawCamera cam;
            cam.view = glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
            cam.projection = glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.3f, 1500.0f);
            list.cameras.push_back(cam);
            // A grid of them across the view, each alone on its patch of sky.
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 4; ++j) {
                    DrawMesh m;
                    m.primitive = shape;
                    const glm::vec3 at =
                        c.distance * glm::vec3(-0.8f + 0.4f * static_cast<float>(i),
                                               -0.4f + 0.27f * static_cast<float>(j), -1.0f);
                    m.world = glm::scale(glm::translate(glm::mat4(1), at), c.scale);
                    m.color = {1, 0, 0, 1};
                    list.meshes.push_back(m);
                }
            const PixelImage img = frame(list);
            int n = 0;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) {
                    const Rgb p = at(img, x, y);
                    n += p.r > p.g + 60 && p.r > p.b + 60;
                }
            return n;
        };
        for (int q = 0; q < 3; ++q) {
            backend_->setQualityLevel(q);
            const int cheap = covered(c.shape), whole = covered(full);
            EXPECT_GT(whole, 300) << c.name << ", quality " << q;
            EXPECT_NEAR(cheap, whole, 0.2 * whole) << c.name << ", quality " << q;
        }
    }
}

TEST_F(SdlBackendTest, FillMethodsCoverTheirShare) {
    struct Case {
        FillMethod method;
        float amount;
        glm::vec2 inside, outside;  // points of the rect, 0..1, y down
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {FillMethod::Vertical, 0.5f, {0.5f, 0.75f}, {0.5f, 0.25f}},
        {FillMethod::Radial360, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {FillMethod::Radial360, 0.25f, {0.75f, 0.25f}, {0.75f, 0.75f}},
        {FillMethod::Radial360, 0.7f, {0.25f, 0.75f}, {0.25f, 0.25f}},
        {FillMethod::None, 0.1f, {0.9f, 0.9f}, {1.5f, 0.5f}},
    };
    RenderList list = sky();
    std::vector<ScreenRect> rects;
    for (size_t i = 0; i < std::size(cases); ++i) {
        rects.push_back({40.0f + 200.0f * static_cast<float>(i), 200, 160, 160});
        DrawUiItem item = image(rects.back(), {0, 0, 1, 1});
        item.fill = cases[i].method;
        item.fillAmount = cases[i].amount;
        list.ui.push_back(item);
    }
    const PixelImage img = frame(list);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ScreenRect& r = rects[i];
        auto px = [&](glm::vec2 p) {
            return at(img, static_cast<int>(r.x + p.x * r.w), static_cast<int>(r.y + p.y * r.h));
        };
        EXPECT_TRUE(blue(px(cases[i].inside))) << "case " << i;
        EXPECT_FALSE(blue(px(cases[i].outside))) << "case " << i;
    }
}

TEST_F(SdlBackendTest, TextFollowsItsAlignmentAndIsCentredVertically) {
    const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    RenderList list = sky();
    std::vector<ScreenRect> rects;
    for (int i = 0; i < 3; ++i) {
        rects.push_back({340, 60.0f + 200.0f * static_cast<float>(i), 600, 140});
        list.ui.push_back(text("Hay", rects.back(), aligns[i]));
    }
    const PixelImage img = frame(list);
    for (int i = 0; i < 3; ++i) {
        const ScreenRect& r = rects[static_cast<size_t>(i)];
        const glm::ivec4 box = darkBox(img, r);
        ASSERT_LE(box.x, box.z) << "no text in row " << i;
        const float midX = (box.x + box.z) * 0.5f, midY = (box.y + box.w) * 0.5f;
        EXPECT_NEAR(midY, r.y + r.h * 0.5f, r.h * 0.15f) << "row " << i;
        if (aligns[i] == TextAlign::Left) {
            EXPECT_LT(box.x, r.x + 20);
        } else if (aligns[i] == TextAlign::Center) {
            EXPECT_NEAR(midX, r.x + r.w * 0.5f, 15);
        } else {
            EXPECT_GT(box.z, r.x + r.w - 20);
        }
        EXPECT_LT(box.z - box.x, 200) << "row " << i;
    }
}

// Text shares the sprite program: the atlas has to read as the text's own colour with the
// glyph's coverage for alpha, or letters come out tinted or as solid blocks.
TEST_F(SdlBackendTest, TextTakesItsOwnColourOnlyWhereItsGlyphsAre) {
    RenderList list = sky();
    const ScreenRect r{340, 200, 600, 200};
    list.ui.push_back(image(r, {0, 0, 1, 1}));
    DrawUiItem label = text("HAY", r, TextAlign::Center);
    label.fontSize = 96;
    label.color = {1, 1, 0.5f, 1};
    list.ui.push_back(label);
    const PixelImage img = frame(list);
    int own = 0, tinted = 0;
    glm::ivec4 box{img.width, img.height, -1, -1};
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            const Rgb c = at(img, x, y);
            if (c.r > 230 && c.g > 230 && c.b > 100 && c.b < 160) {
                ++own;
                box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x),
                       std::max(box.w, y)};
            }
            if (c.r > c.g + 40) ++tinted;
        }
    EXPECT_GT(own, 2000) << "letters in the text's colour";
    EXPECT_EQ(tinted, 0) << "no letter takes the atlas's own channel colour";
    // Between the strokes of H, A and Y the panel shows through.
    int panel = 0;
    for (int y = box.y; y <= box.w; ++y)
        for (int x = box.x; x <= box.z; ++x) panel += blue(at(img, x, y)) ? 1 : 0;
    EXPECT_GT(panel, (box.z - box.x + 1) * (box.w - box.y + 1) / 4) << "the panel between strokes";
}

TEST_F(SdlBackendTest, ClipRoundedCornersAndRotationShapeImages) {
    RenderList list = sky();
    DrawUiItem clipped = image({100, 100, 400, 100}, {0, 1, 0, 1});
    clipped.clip = {100, 100, 200, 100};
    clipped.clipped = true;
    list.ui.push_back(clipped);
    DrawUiItem round = image({600, 100, 200, 200}, {0, 1, 0, 1});
    round.cornerRadius = 60;
    list.ui.push_back(round);
    // A bar 300 wide turned 90 degrees stands upright.
    DrawUiItem bar = image({850, 400, 300, 40}, {0, 1, 0, 1});
    bar.rotationDeg = 90;
    list.ui.push_back(bar);
    // Turned 45 degrees counter-clockwise, its right end rises.
    DrawUiItem tilted = image({100, 450, 300, 20}, {0, 0, 1, 1});
    tilted.rotationDeg = 45;
    list.ui.push_back(tilted);

    const PixelImage img = frame(list);
    EXPECT_TRUE(green(at(img, 150, 150)));
    EXPECT_FALSE(green(at(img, 400, 150)));
    EXPECT_TRUE(green(at(img, 700, 200)));
    EXPECT_TRUE(green(at(img, 700, 105)));
    EXPECT_FALSE(green(at(img, 605, 105)));
    EXPECT_FALSE(green(at(img, 795, 295)));
    EXPECT_TRUE(green(at(img, 1000, 300)));
    EXPECT_FALSE(green(at(img, 870, 420)));
    EXPECT_TRUE(blue(at(img, 250 + 80, 460 - 80)));
    EXPECT_FALSE(blue(at(img, 250 + 80, 460 + 80)));
}

TEST_F(SdlBackendTest, CamerasClearTheirViewportsInDepthOrder) {
    RenderList list;
    DrawCamera base;
    base.clearColor = {0, 1, 0, 1};
    DrawCamera leftHalf = base;
    leftHalf.viewport = {0, 0, 0.5f, 1};
    leftHalf.clearColor = {0, 0, 1, 1};
    leftHalf.depth = 1;
    DrawCamera bottomRight = base;
    bottomRight.viewport = {0.5f, 0, 0.5f, 0.5f};
    bottomRight.clearColor = {1, 0, 0, 1};
    bottomRight.depth = 2;
    // Listed out of order on purpose: depth decides.
    list.cameras = {bottomRight, leftHalf, base};
    const PixelImage img = frame(list);
    EXPECT_TRUE(blue(at(img, 100, 100)));
    EXPECT_TRUE(blue(at(img, 100, 600)));
    EXPECT_TRUE(green(at(img, 1000, 100)));
    EXPECT_TRUE(red(at(img, 1000, 600)));
}

// The sky stops short of the horizon's underside where the ground covers it, and the camera
// then clears no colour: no pixel may keep what the frame before left there.
TEST_F(SdlBackendTest, SkyAndGroundLeaveNoPixelUnpainted) {
    struct Case {
        const char* what;
        glm::vec3 eye, target;
        float ground;  // side of the square ground round the origin
    };
    std::vector<Case> cases = {
        {"high over a small field", {0, 50, 0}, {0, 0, 30}, 40},
        {"near the ground's edge, looking out", {0, 6, 990}, {0, 0, 1010}, 2000},
        {"high over a wide meadow, looking far", {0, 60, 0}, {0, 45, 100}, 1000},
    };
    // All the way round the horizon, where the sky's layers meet the hills and each other.
    for (int k = 0; k < 12; ++k) {
        const float yaw = 0.5236f * static_cast<float>(k) + 0.1f;
        cases.push_back({"low over a wide meadow, all round",
                         {0, 6, 0},
                         {40 * std::sin(yaw), 8, 40 * std::cos(yaw)},
                         1400});
    }
    // The top level draws its scene into a buffer of its own, which the fill does not reach.
    for (const Case& c : cases) {
        for (int q = 0; q < 2; ++q) {
            backend_->setQualityLevel(q);
            fillMagenta();
            RenderList list = looking(c.eye, c.target);
            DrawMesh ground;
            ground.primitive = Primitive::Plane;
            ground.world = glm::scale(glm::mat4(1), glm::vec3(c.ground, 1, c.ground));
            ground.color = {0.3f, 0.6f, 0.2f, 1};
            list.meshes = {ground};
            const PixelImage img = frame(list);
            int left = 0;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) {
                    const Rgb p = at(img, x, y);
                    left += p.r > 200 && p.g < 60 && p.b > 200;
                }
            EXPECT_EQ(left, 0) << c.what << ", quality " << q;
        }
    }
}

// Ground that a field's planes hide is left out: the meadow under the field, the field's
// soil under its pieces. The frame must come out as it does with the same planes as a shape
// the game defines, which is always drawn whole; every frame starts magenta, so a pixel left
// out that should show stands out.
TEST_F(SdlBackendTest, GroundHiddenUnderAFieldIsLeftOutWithoutAPixelChanging) {
    const auto meadow = static_cast<Primitive>(kBuiltinPrimitives + 52);
    const auto wholePlane = static_cast<Primitive>(kBuiltinPrimitives + 53);
    backend_->defineShape(meadow, [] { return buildPrimitive(Primitive::Plane); },
                          {.ground = true, .groundDetail = true});
    backend_->defineShape(wholePlane, [] { return buildPrimitive(Primitive::Plane); },
                          {.ground = true});
    // The field turned a little, its soil, and pieces lying on it with gaps between them.
    const glm::mat4 field =
        glm::rotate(glm::translate(glm::mat4(1), glm::vec3(0, 0.02f, 0)), 0.3f, glm::vec3(0, 1, 0));
    const auto scene = [&](Primitive plane) {
        std::vector<DrawMesh> meshes;
        DrawMesh grass;
        grass.primitive = meadow;
        grass.world = glm::scale(glm::mat4(1), glm::vec3(1400, 1, 1400));
        grass.color = {0.3f, 0.6f, 0.2f, 1};
        meshes.push_back(grass);
        DrawMesh soil;
        soil.primitive = plane;
        soil.world = glm::scale(field, glm::vec3(40, 1, 56));
        soil.color = {0.2f, 0.3f, 0.9f, 1};
        meshes.push_back(soil);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) {
                DrawMesh piece;
                piece.primitive = plane;
                const glm::vec3 at{-13.0f + 13.0f * static_cast<float>(i), 0.02f,
                                   -21.0f + 14.0f * static_cast<float>(j)};
                piece.world = glm::scale(glm::translate(field, at), glm::vec3(12, 1, 12.5f));
                piece.color = {0.9f, 0.2f, 0.1f, 1};
                meshes.push_back(piece);
            }
        return meshes;
    };
    struct Case {
        const char* what;
        glm::vec3 eye, target;
    };
    const Case cases[] = {
        {"low in the field, along it", {0, 3, -20}, {0, 1, 10}},
        {"low in the field, across it", {-12, 3, 0}, {20, 0, 4}},
        {"near a corner, looking out", {16, 2.5f, 24}, {40, 0, 50}},
        {"outside, looking at it", {-50, 4, -30}, {0, 0, 0}},
        {"high over it", {5, 40, -45}, {0, 0, 0}},
        {"on it, looking down", {3, 12, 2}, {3.5f, 0, 2.5f}},
    };
    for (const Case& c : cases) {
        for (int q = 0; q < 2; ++q) {
            backend_->setQualityLevel(q);
            const auto shot = [&](Primitive plane) {
                fillMagenta();
                RenderList list = looking(c.eye, c.target);
                list.meshes = scene(plane);
                return frame(list);
            };
            const PixelImage cut = shot(Primitive::Plane), whole = shot(wholePlane);
            int differ = 0;
            for (int y = 0; y < cut.height; ++y)
                for (int x = 0; x < cut.width; ++x) {
                    const Rgb a = at(cut, x, y), b = at(whole, x, y);
                    differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12;
                }
            EXPECT_LE(differ, 3) << c.what << ", quality " << q;
        }
    }
}

// Round the eye the meadow is split finer and its patches worked out per corner: no crack
// along the seam may let the frame before show through, and the patches look as they do
// worked out per pixel (as the meadow drawn twice over, which is not split, has them).
TEST_F(SdlBackendTest, TheMeadowSplitRoundTheEyeShowsNoSeamAndTheSamePatches) {
    const auto meadow = static_cast<Primitive>(kBuiltinPrimitives + 50);
    for (const fd::FieldLook& l : fd::fieldLooks())
        if (l.look.groundDetail) backend_->defineShape(meadow, l.build, l.look);
    DrawMesh ground;
    ground.primitive = meadow;
    ground.world =
        glm::scale(glm::translate(glm::mat4(1), glm::vec3(80, 0, 60)), glm::vec3(700, 1, 700));
    ground.color = {0.38f, 0.64f, 0.24f, 1};
    DrawMesh under = ground;
    under.world[3].y = -1;
    backend_->setQualityLevel(1);
    for (int k = 0; k < 6; ++k) {
        const float yaw = 1.047f * static_cast<float>(k) + 0.3f;
        const glm::vec3 eye(60 + 7.3f * static_cast<float>(k), 9, 40);
        RenderList list = looking(eye, eye + glm::vec3(std::sin(yaw), -0.2f, std::cos(yaw)));
        fillMagenta();
        list.meshes = {ground};
        const PixelImage split = frame(list);
        list.meshes = {ground, under};
        const PixelImage whole = frame(list);
        backend_->setQualityLevel(0);
        const PixelImage plain = frame(list);
        backend_->setQualityLevel(1);
        int left = 0, differ = 0, patched = 0;
        for (int y = 0; y < split.height; ++y)
            for (int x = 0; x < split.width; ++x) {
                const Rgb p = at(split, x, y), w = at(whole, x, y), q = at(plain, x, y);
                left += p.r > 200 && p.g < 60 && p.b > 200;
                differ +=
                    std::max({std::abs(p.r - w.r), std::abs(p.g - w.g), std::abs(p.b - w.b)}) > 5;
                patched += std::abs(w.g - q.g) > 4;
            }
        EXPECT_EQ(left, 0) << "heading " << k;
        // Without patches the picture differs plainly; split, by a few levels at most (where
        // the per-corner waves round off their crests).
        EXPECT_GT(patched, 20000) << "heading " << k;
        EXPECT_LT(differ, 500) << "heading " << k;
    }
}

// At the top level the shadows are laid over the ground's own pixels (depth equal): the
// split meadow's finer part must take them as the plain ground does.
TEST_F(SdlBackendTest, TheSplitMeadowTakesTheSunsShadowAtTheTopLevel) {
    const auto meadow = static_cast<Primitive>(kBuiltinPrimitives + 51);
    for (const fd::FieldLook& l : fd::fieldLooks())
        if (l.look.groundDetail) backend_->defineShape(meadow, l.build, l.look);
    RenderList list = lookingAtOrigin({0, 6, 6});
    DrawMesh ground;
    ground.primitive = meadow;
    ground.world = glm::scale(glm::mat4(1), glm::vec3(700, 1, 700));
    ground.color = {0.38f, 0.64f, 0.24f, 1};
    DrawMesh crate;
    crate.world = glm::translate(glm::mat4(1), glm::vec3(0, 1.5f, 0));
    crate.color = {1, 0, 0, 1};
    backend_->setQualityLevel(2);
    list.meshes = {ground, crate};
    const PixelImage img = frame(list);
    list.meshes = {ground};
    const PixelImage without = frame(list);
    int darker = 0;
    for (int y = 210; y < 510; ++y)
        for (int x = 390; x < 890; ++x)
            if (!red(at(img, x, y)) && at(img, x, y).g + 20 < at(without, x, y).g) ++darker;
    EXPECT_GT(darker, 2000);
}

TEST_F(SdlBackendTest, EveryQualityLevelFillsTheWindowAndDropsAShadow) {
    RenderList list = lookingAtOrigin({0, 6, 6});
    const DrawCamera cam = list.cameras.front();
    DrawMesh ground = SdlBackendTest::ground();
    DrawMesh crate;
    crate.world = glm::translate(glm::mat4(1), glm::vec3(0, 1.5f, 0));
    crate.color = {1, 0, 0, 1};
    list.meshes = {ground, crate};
    const glm::vec4 clip = cam.projection * cam.view * glm::vec4(0, 0, 0, 1);
    const int sx = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 1280);
    const int sy = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * 720);

    // Blobs below the top level, the sun's shadow map at it: either way the ground near the
    // crate's foot gets darker than it is without the crate.
    RenderList bare = list;
    bare.meshes = {ground};
    for (int q = 0; q < 3; ++q) {
        backend_->setQualityLevel(q);
        const PixelImage img = frame(list);
        ASSERT_EQ(img.width, 1280) << "quality " << q;
        ASSERT_EQ(img.height, 720) << "quality " << q;
        const glm::vec4 c = cam.projection * cam.view * glm::vec4(0, 1.5f, 0, 1);
        EXPECT_TRUE(red(at(img, static_cast<int>((c.x / c.w * 0.5f + 0.5f) * 1280),
                           static_cast<int>((0.5f - c.y / c.w * 0.5f) * 720))))
            << "quality " << q;
        const PixelImage without = frame(bare);
        int darker = 0;
        for (int y = std::max(sy - 150, 0); y < std::min(sy + 150, 720); ++y)
            for (int x = std::max(sx - 250, 0); x < std::min(sx + 250, 1280); ++x)
                if (!red(at(img, x, y)) && at(img, x, y).g + 20 < at(without, x, y).g) ++darker;
        EXPECT_GT(darker, 500) << "quality " << q;
    }
}

// Items of one kind share a draw where nothing drawn between them overlaps: a panel laid
// over an earlier label must still hide it, and the label must still show over its own panel.
TEST_F(SdlBackendTest, UiKeepsItsOrderWhereItemsOverlap) {
    for (bool rounded : {false, true}) {
        RenderList list;
        list.ui.push_back(image({0, 0, 1280, 720}, {0, 0, 0, 1}));
        DrawUiItem under = image({100, 100, 500, 200}, {1, 0, 0, 1});
        DrawUiItem over = image({330, 80, 300, 240}, {0, 0, 1, 1});
        DrawUiItem aside = image({800, 450, 300, 150}, {1, 0, 0, 1});
        for (DrawUiItem* item : {&under, &over, &aside})
            item->cornerRadius = rounded ? 20.0f : 0.0f;
        DrawUiItem label = text("MMMMMMMM", {100, 100, 500, 200}, TextAlign::Center);
        label.color = {1, 1, 1, 1};
        DrawUiItem far = text("MMMM", {800, 450, 300, 150}, TextAlign::Center);
        far.color = {1, 1, 1, 1};
        list.ui.insert(list.ui.end(), {under, label, over, aside, far});
        const PixelImage img = frame(list);
        int whiteUnder = 0, whiteOver = 0, whiteFar = 0;
        for (int y = 100; y < 300; ++y)
            for (int x = 100; x < 600; ++x) {
                const Rgb p = at(img, x, y);
                if (p.r < 200 || p.g < 200 || p.b < 200) continue;
                (x >= 332 && x < 628 ? whiteOver : whiteUnder)++;
            }
        for (int y = 450; y < 600; ++y)
            for (int x = 800; x < 1100; ++x) {
                const Rgb p = at(img, x, y);
                whiteFar += p.r > 200 && p.g > 200 && p.b > 200;
            }
        EXPECT_EQ(whiteOver, 0) << "rounded " << rounded;
        EXPECT_GT(whiteUnder, 200) << "rounded " << rounded;
        EXPECT_GT(whiteFar, 200) << "rounded " << rounded;
    }
}

TEST_F(SdlBackendTest, OpaqueBarsHideOnlyTheRowsTheyCover) {
    // A menu-like stack: sky, a hill straddling the ground line, the ground, a header, and a
    // see-through strip and a disc drawn over the bars.
    RenderList list;
    list.ui.push_back(image({0, 0, 1280, 720}, {0, 0, 1, 1}));
    DrawUiItem hill = image({400, 300, 600, 600}, {0.8f, 0, 0, 1});
    hill.cornerRadius = 300;
    list.ui.push_back(hill);
    DrawUiItem label = text("HILL", {500, 560, 400, 120}, TextAlign::Center);
    label.fontSize = 100;
    list.ui.push_back(label);
    list.ui.push_back(image({0, 600, 1280, 120}, {0, 1, 0, 1}));    // ground
    list.ui.push_back(image({0, 0, 1280, 100}, {0, 1, 0, 1}));      // header
    list.ui.push_back(image({0, 680, 1280, 40}, {0, 0, 0, 0.5f}));  // see-through strip
    DrawUiItem badge = image({40, 20, 60, 60}, {0.8f, 0, 0, 1});
    badge.cornerRadius = 30;
    list.ui.push_back(badge);
    const PixelImage img = frame(list);
    EXPECT_TRUE(blue(at(img, 100, 300)));
    EXPECT_TRUE(red(at(img, 700, 590))) << "the hill above the ground line";
    EXPECT_TRUE(green(at(img, 700, 610))) << "the ground over the hill";
    EXPECT_TRUE(green(at(img, 640, 50))) << "the header over the sky";
    EXPECT_TRUE(red(at(img, 70, 50))) << "a disc drawn over the header";
    const Rgb strip = at(img, 700, 700);
    EXPECT_TRUE(strip.g > 90 && strip.g < 160 && strip.r < 40) << "the ground through the strip";
    int letters = 0;
    darkBox(img, {500, 560, 400, 40}, &letters);
    EXPECT_GT(letters, 50) << "text above the ground line";
    darkBox(img, {500, 600, 400, 80}, &letters);
    EXPECT_EQ(letters, 0) << "text under the ground";
}

TEST_F(SdlBackendTest, TexturesAndSpritesDrawTheirImageOrElseTheirColour) {
    RenderList list = sky();
    DrawMesh box;
    box.world = glm::scale(glm::mat4(1), glm::vec3(2));
    box.texture = "textures/green.png";
    list.meshes.push_back(box);
    DrawUiItem sprite = image({40, 40, 100, 100}, {1, 1, 1, 1});
    sprite.sprite = "textures/green.png";
    DrawUiItem missing = image({200, 40, 100, 100}, {0, 0, 1, 1});
    missing.sprite = "textures/none.png";
    list.ui = {sprite, missing};
    const PixelImage img = frame(list);
    const Rgb centre = at(img, 640, 360);
    EXPECT_GT(centre.g, 100);
    EXPECT_LT(centre.r, 40);
    EXPECT_LT(centre.b, 40);
    EXPECT_TRUE(green(at(img, 90, 90)));
    EXPECT_TRUE(blue(at(img, 250, 90)));

    list.meshes[0].texture = "textures/none.png";
    list.meshes[0].color = {1, 0, 0, 1};
    EXPECT_TRUE(red(at(frame(list), 640, 360)));
}

TEST_F(SdlBackendTest, GizmosTrailsAndParticlesShowUp) {
    RenderList list = sky();
    GizmoBox gizmo;
    gizmo.world = glm::scale(glm::mat4(1), glm::vec3(2));
    list.gizmos.push_back(gizmo);
    const glm::mat4 vp = list.cameras[0].projection * list.cameras[0].view;
    auto screen = [&](glm::vec3 p) {
        const glm::vec4 c = vp * glm::vec4(p, 1);
        return glm::ivec2((c.x / c.w * 0.5f + 0.5f) * 1280, (0.5f - c.y / c.w * 0.5f) * 720);
    };
    PixelImage img = frame(list);
    // The wire box's front edge is drawn; its middle is left open.
    int onEdge = 0;
    const glm::ivec2 a = screen({-1, 1, 1}), b = screen({1, 1, 1});
    for (int x = a.x + 10; x < b.x - 10; ++x)
        for (int dy = -2; dy <= 2; ++dy) onEdge += green(at(img, x, a.y + dy)) ? 1 : 0;
    EXPECT_GT(onEdge, b.x - a.x - 30);
    EXPECT_FALSE(green(at(img, 640, 360)));

    list.gizmos.clear();
    DrawParticle dust;
    dust.position = {0, 0, 0};
    dust.size = 1;
    dust.color = {1, 1, 1, 1};
    list.particles.push_back(dust);
    DrawTrail furrow;
    furrow.points = {{-3, -1, 0}, {0, -1, 0}, {3, -1, 0}};
    furrow.width = 1;
    furrow.color = {0, 0, 0, 1};
    list.trails.push_back(furrow);
    img = frame(list);
    const Rgb centre = at(img, 640, 360);
    EXPECT_GT(centre.r + centre.g + centre.b, 3 * 235);
    const glm::ivec2 t = screen({2, -1, 0});
    EXPECT_TRUE(dark(at(img, t.x, t.y)));
    const glm::ivec2 off = screen({2, -1, 1});
    EXPECT_FALSE(dark(at(img, off.x, off.y)));
}

// At the top level meshes throw the sun's shadow onto each other, not only onto the ground.
// A game that starts at the top level opens its window without a depth buffer; after a step
// down, the scene still has to hide what stands behind, whichever is drawn first.
TEST_F(SdlBackendTest, WithoutADepthBufferInTheWindowTheSceneStillHidesWhatIsBehind) {
    SceneRenderer scene;
    std::string why;
    ASSERT_TRUE(scene.init(&why)) << why;
    TextureCache textures(FD_ASSETS_DIR);
    DrawMesh near, far;
    near.world = glm::translate(glm::mat4(1), glm::vec3(0, 0, 1));
    near.color = {1, 0, 0, 1};
    far.world = glm::scale(glm::translate(glm::mat4(1), glm::vec3(0, 0, -2)), glm::vec3(4));
    far.color = {0, 0, 1, 1};
    for (int level : {0, 1, 2}) {
        for (bool nearFirst : {true, false}) {
            FrameTargets targets(false, false);
            ASSERT_TRUE(targets.prepare(1280, 720, qualitySettings(level), &why)) << why;
            RenderList list = sky();
            list.meshes = nearFirst ? std::vector<DrawMesh>{near, far}
                                    : std::vector<DrawMesh>{far, near};
            int w = 0, h = 0;
            targets.bindScene(&w, &h);
            scene.render(list, w, h, level == 2 ? ShadowStyle::Map : ShadowStyle::Blobs,
                         textures);
            targets.resolveScene();
            unsigned char px[4] = {0, 0, 0, 0};
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadPixels(640, 360, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
            EXPECT_TRUE(red({px[0], px[1], px[2]}))
                << "level " << level << (nearFirst ? ", near box first" : ", far box first")
                << ": " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(SdlBackendTest, TheTopLevelShadowsMeshesOnMeshes) {
    RenderList list = lookingAtOrigin({0, 12, 0.01f});
    DrawMesh table;  // a trailer bed, say: a mesh, not ground
    table.world = glm::scale(glm::mat4(1), glm::vec3(8, 1, 8));
    table.color = {0.9f, 0.9f, 0.9f, 1};
    DrawMesh caster;  // floats above it
    caster.world = glm::translate(glm::mat4(1), glm::vec3(0, 3, 0));
    caster.color = {0, 0, 1, 1};
    list.meshes = {table, caster};
    RenderList bare = list;
    bare.meshes = {table};
    backend_->setQualityLevel(2);
    const PixelImage with = frame(list);
    const PixelImage without = frame(bare);
    int darker = 0;
    for (int y = 0; y < 720; y += 2)
        for (int x = 0; x < 1280; x += 2) {
            const Rgb a = at(with, x, y), b = at(without, x, y);
            if (!blue(a) && a.r + 40 < b.r && a.g + 40 < b.g) ++darker;
        }
    EXPECT_GT(darker, 600) << "the caster's shadow on the bed";
}

// The ground is shadowed only inside boxes around what the sun throws: the far end of a tall
// pole's shadow must be inside too.
TEST_F(SdlBackendTest, TheTopLevelGroundShadowReachesTheEndOfAPolesShadow) {
    RenderList list = lookingAtOrigin({0, 12, 0.01f});
    const DrawCamera cam = list.cameras.front();
    DrawMesh ground = SdlBackendTest::ground();
    DrawMesh pole;
    pole.world =
        glm::scale(glm::translate(glm::mat4(1), glm::vec3(0, 3, 0)), glm::vec3(0.4f, 6, 0.4f));
    pole.color = {0, 0, 1, 1};
    list.meshes = {ground, pole};
    RenderList bare = list;
    bare.meshes = {ground};
    backend_->setQualityLevel(2);
    const PixelImage with = frame(list);
    const PixelImage without = frame(bare);
    // The sun throws the pole's top (6 m up) this far along the ground.
    const glm::vec3 toSun = glm::normalize(-list.lightDirection);
    const glm::vec2 thrown = -glm::vec2(toSun.x, toSun.z) * (6.0f / toSun.y);
    int darker = 0, seen = 0;
    for (const float along : {0.8f, 0.85f, 0.9f}) {
        const glm::vec4 c =
            cam.projection * cam.view * glm::vec4(thrown.x * along, 0, thrown.y * along, 1);
        const int x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * 1280);
        const int y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * 720);
        ASSERT_TRUE(x > 0 && x < 1280 && y > 0 && y < 720);
        ++seen;
        darker += at(with, x, y).g + 30 < at(without, x, y).g ? 1 : 0;
    }
    EXPECT_EQ(darker, seen) << "the far end of the pole's shadow";
}

// A 2D screen repaints only what changed over the frame it keeps: each step must come out as
// the same frame drawn whole.
TEST_F(SdlBackendTest, ARepaintOfWhatChangedMatchesTheWholeFrame) {
    RenderList list;
    list.ui.push_back(image({0, 0, 1280, 720}, {0, 0, 1, 1}));
    DrawUiItem button = image({100, 300, 300, 120}, {0.8f, 0, 0, 1});
    button.cornerRadius = 30;
    list.ui.push_back(button);
    list.ui.push_back(text("GO", {100, 300, 300, 120}, TextAlign::Center));
    DrawUiItem shine = image({0, 280, 60, 160}, {1, 1, 1, 0.5f});
    shine.rotationDeg = 20;
    shine.clip = button.rect;
    list.ui.push_back(shine);
    list.ui.push_back(image({1000, 40, 200, 60}, {0, 1, 0, 1}));

    RenderList lost = sky();  // a 3D frame in between leaves nothing to build on
    const auto step = [&](const char* what) {
        const PixelImage repaint = frame(list);
        frame(lost);
        const PixelImage whole = frame(list);
        ASSERT_EQ(repaint.rgba.size(), whole.rgba.size());
        size_t differ = 0;
        for (size_t i = 0; i < whole.rgba.size(); ++i) differ += repaint.rgba[i] != whole.rgba[i];
        EXPECT_EQ(differ, 0u) << what;
    };
    frame(list);
    list.ui[3].rect.x += 140;  // the shine sweeps on
    step("the shine moved");
    list.ui[1].rect.x += 500;  // the button (not its label) jumps away
    list.ui[1].clip = {};
    step("the button moved");
    list.ui[2].text = "STOP";
    list.ui[4].color = {0, 0.5f, 0, 1};
    step("a label and a colour changed");
    step("nothing changed");
}

// The smoothing pass filters only the tiles it finds an edge in and copies the rest: that must
// come out as the filter run over every pixel, with flat colour left as it is. 196x116 is no
// whole number of tiles, so the cut ones at the right and the top count too.
TEST_F(SdlBackendTest, SmoothingTheEdgesOnlyMatchesSmoothingEverywhere) {
    constexpr int w = 196, h = 116;
    PixelImage scene;
    scene.width = w;
    scene.height = h;
    const auto shape = [](int x, int y) {
        if (std::abs(y - (x * 100) / 180) < 4 && x > 10 && x < 190) return 1;  // a dark bar
        if (x >= 193 && y >= 113) return 2;  // a light patch in the last, cut tile
        if (x == 100 && y > 60) return 1;    // a thin post, one pixel wide
        return 0;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int s = shape(x, y);
            // The ground: a gentle ramp, far too faint for the filter.
            const auto v = static_cast<unsigned char>(s == 1 ? 20 : s == 2 ? 250 : 120 + x / 20);
            scene.rgba.insert(scene.rgba.end(), {v, v, static_cast<unsigned char>(v / 2), 255});
        }
    const auto texture = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, scene.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const auto source = gl::makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, source.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id(), 0);

    struct Target {
        gl::Framebuffer fbo = gl::makeFramebuffer();
        gl::Renderbuffer color = gl::makeRenderbuffer();
    };
    const auto target = [](const Target& t) {
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.id());
        glBindRenderbuffer(GL_RENDERBUFFER, t.color.id());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  t.color.id());
        glClearColor(1, 0, 1, 1);  // what no pass wrote shows
        glClear(GL_COLOR_BUFFER_BIT);
    };
    const auto pixels = [](const Target& t) {
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo.id());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    EdgeSmoothing smoothing;
    std::string why;
    ASSERT_TRUE(smoothing.init(&why)) << why;
    Target tiled, everywhere;
    target(tiled);
    smoothing.draw(source.id(), texture.id(), w, h);
    const int edgeTiles = smoothing.edgeTiles();
    target(everywhere);
    ASSERT_TRUE(smoothing.drawEverywhere(texture.id(), w, h));
    const auto a = pixels(tiled), b = pixels(everywhere);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    EXPECT_GT(edgeTiles, 0);
    EXPECT_LT(edgeTiles, smoothing.tiles() / 2) << "most tiles are flat and only copied";
    int differ = 0, smoothed = 0, flatChanged = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4;
            differ += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
            const bool changed = a[i] != scene.rgba[i] || a[i + 1] != scene.rgba[i + 1] ||
                                 a[i + 2] != scene.rgba[i + 2];
            bool nearShape = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    nearShape = nearShape || shape(std::clamp(x + dx, 0, w - 1),
                                                   std::clamp(y + dy, 0, h - 1)) != shape(x, y);
            (nearShape ? smoothed : flatChanged) += changed;
        }
    EXPECT_EQ(differ, 0) << "pixels where the tiles differ from the filter everywhere";
    EXPECT_EQ(flatChanged, 0) << "pixels away from the edges that changed";
    EXPECT_GT(smoothed, 500) << "pixels on the edges that the filter softened";
}

// Bottom centre, between the steering controls and the pedals, so that it covers none.
TEST_F(SdlBackendTest, OverlayLinesDrawBottomCentreOverTheUi) {
    RenderList list = sky();
    list.ui.push_back(image({0, 0, 1280, 720}, {1, 1, 1, 1}));
    // The overlay sits on a darkened panel with light text.
    auto count = [](const PixelImage& img, ScreenRect r, bool light) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                n += (light ? at(img, x, y).r > 200 : at(img, x, y).r < 160) ? 1 : 0;
        return n;
    };
    const ScreenRect bottomCentre{600, 670, 80, 36};
    EXPECT_EQ(count(frame(list), bottomCentre, false), 0);
    list.overlayLines = {"fps 60", "meshes 2"};
    const PixelImage img = frame(list);
    EXPECT_GT(count(img, bottomCentre, false), 1200);
    EXPECT_GT(count(img, bottomCentre, true), 30) << "light text on it";
    EXPECT_EQ(count(img, {0, 0, 300, 200}, false), 0) << "the pause corner stays clear";
    EXPECT_EQ(count(img, {0, 500, 400, 220}, false), 0) << "so do the steering controls";
    EXPECT_EQ(count(img, {900, 450, 380, 270}, false), 0) << "and the pedals";
}

}  // namespace
}  // namespace eng
