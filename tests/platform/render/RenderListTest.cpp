// What the render system hands the backend for small scenes: cameras, painted shapes,
// furrows and sprays, checked where a player would see them on the screen.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "SceneFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace scenetest {
namespace {

// Where a world point lands on a 1280 x 720 screen, in pixels from the top left.
glm::vec2 onScreen(const eng::DrawCamera& cam, const glm::vec3& world) {
    glm::vec4 clip = cam.projection * cam.view * glm::vec4(eng::RenderSystem::toDisplay(world), 1);
    EXPECT_GT(clip.w, 0.0f) << "behind the camera";
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1) * 0.5f * 1280.0f, (1 - ndc.y) * 0.5f * 720.0f};
}

void expectMatNear(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5f) << c << "," << r;
}

class RenderList : public SceneFixture {
  protected:
    eng::RenderSystem& renderSystem() { return *engine().system<eng::RenderSystem>(); }
};

constexpr const char* kTinyScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10],
   "components": [{"type": "Camera", "fieldOfView": 50, "clearColor": "#8dc6ef"},
                  {"type": "AudioListener"}]},
  {"name": "Tractor", "position": [3, 0, 0], "rotation": [0, 30, 0], "scale": 2,
   "components": [{"type": "Renderer", "shapes": [
       {"shape": "box", "position": [0, 0.5, 0], "scale": [1, 0.8, 2], "material": "tractor_red"},
       {"shape": "cylinder", "position": [0.6, 0.3, 0.8], "rotation": [0, 0, 90],
        "scale": [0.6, 0.2, 0.6], "material": "tyre"}]}]},
  {"name": "Field", "scale": [20, 0.1, 20],
   "components": [{"type": "Renderer", "shadow": false,
                   "shapes": [{"shape": "box", "position": [0, 0, 0], "material": "soil_ploughed"}]}]}
]})";

TEST_F(RenderList, TinySceneHasCameraAndPaintedShapesInPlace) {
    load(kTinyScene);
    frames(1);
    const auto& list = rendered();
    ASSERT_EQ(list.cameras.size(), 1u);
    ASSERT_EQ(list.meshes.size(), 3u);

    // The tractor's two shapes: object world times shape local, painted from materials.json.
    eng::Transform& tractor = object("/Tractor").transform();
    glm::mat4 body = glm::translate(glm::mat4(1), glm::vec3(0, 0.5f, 0)) *
                     glm::scale(glm::mat4(1), glm::vec3(1, 0.8f, 2));
    glm::mat4 wheel = glm::translate(glm::mat4(1), glm::vec3(0.6f, 0.3f, 0.8f)) *
                      glm::mat4_cast(eng::quatFromEulerDegrees({0, 0, 90})) *
                      glm::scale(glm::mat4(1), glm::vec3(0.6f, 0.2f, 0.6f));
    expectMatNear(list.meshes[0].world, eng::RenderSystem::toDisplay(tractor.worldMatrix() * body));
    expectMatNear(list.meshes[1].world,
                  eng::RenderSystem::toDisplay(tractor.worldMatrix() * wheel));
    EXPECT_EQ(list.meshes[0].primitive, eng::Primitive::Box);
    EXPECT_EQ(list.meshes[1].primitive, eng::Primitive::Cylinder);
    EXPECT_EQ(list.meshes[0].color, glm::vec4(0xc9 / 255.0f, 0x30 / 255.0f, 0x2a / 255.0f, 1));
    EXPECT_EQ(list.meshes[1].color, glm::vec4(0x24 / 255.0f, 0x24 / 255.0f, 0x24 / 255.0f, 1));
    // A shape without rotation and scale is its object's unit box.
    EXPECT_EQ(list.meshes[2].primitive, eng::Primitive::Box);
    expectMatNear(list.meshes[2].world,
                  eng::RenderSystem::toDisplay(object("/Field").transform().worldMatrix()));
    EXPECT_FALSE(list.meshes[2].shadow);
    EXPECT_TRUE(list.meshes[0].shadow);

    const eng::DrawCamera& cam = list.cameras[0];
    EXPECT_EQ(cam.clearColor, glm::vec4(0x8d / 255.0f, 0xc6 / 255.0f, 0xef / 255.0f, 1));
    EXPECT_NEAR(cam.projection[1][1], 1.0f / std::tan(glm::radians(25.0f)), 1e-4f);
    EXPECT_NEAR(cam.projection[1][1] / cam.projection[0][0], 1280.0f / 720.0f, 1e-4f);
    // The tractor stands to the camera's right (+x), so it shows right of the centre, and a
    // point above the ground shows above one on it.
    glm::vec2 centre = onScreen(cam, {0, 2, 0});
    EXPECT_NEAR(centre.x, 640.0f, 0.01f);
    EXPECT_NEAR(centre.y, 360.0f, 0.01f);
    EXPECT_GT(onScreen(cam, tractor.position()).x, 700.0f);
    EXPECT_LT(onScreen(cam, {0, 4, 0}).y, onScreen(cam, {0, 0, 0}).y);
    EXPECT_EQ(renderSystem().mainCamera(), object("/Main Camera").getComponent<eng::Camera>());
}

TEST_F(RenderList, TrianglesStayFrontFacing) {
    // The backend culls by the winding its matrices imply: an unmirrored object must keep a
    // positive determinant in the list.
    load(kTinyScene);
    frames(1);
    for (const auto& m : rendered().meshes) EXPECT_GT(glm::determinant(glm::mat3(m.world)), 0.0f);
}

TEST_F(RenderList, CamerasInDepthOrderAndTheTaggedOneIsMain) {
    load(R"({"objects": [
      {"name": "Overlay", "components": [{"type": "Camera", "depth": 5, "clearColor": [0, 0, 0, 0]}]},
      {"name": "Off", "components": [{"type": "Camera", "depth": -9}], "active": false},
      {"name": "Disabled", "components": [{"type": "Camera", "depth": -8, "enabled": false}]},
      {"name": "Follow", "tag": "MainCamera", "components": [{"type": "Camera", "depth": 1}]},
      {"name": "Map", "components": [{"type": "Camera", "depth": -1, "viewport": [0.75, 0.7, 0.25, 0.3]}]}
    ]})");
    frames(1);
    const auto& cams = rendered().cameras;
    ASSERT_EQ(cams.size(), 3u);
    EXPECT_EQ(cams[0].depth, -1);
    EXPECT_EQ(cams[1].depth, 1);
    EXPECT_EQ(cams[2].depth, 5);
    EXPECT_EQ(cams[0].viewport, glm::vec4(0.75f, 0.7f, 0.25f, 0.3f));
    // The small map keeps the screen's proportions in its own corner.
    EXPECT_NEAR(cams[0].projection[1][1] / cams[0].projection[0][0], (1280 * 0.25f) / (720 * 0.3f),
                1e-4f);
    EXPECT_EQ(renderSystem().mainCamera(), object("/Follow").getComponent<eng::Camera>());
    object("/Follow").setActive(false);
    EXPECT_EQ(renderSystem().mainCamera(), object("/Overlay").getComponent<eng::Camera>());
}

TEST_F(RenderList, PaintsSetInCodeThatDoNotExistDrawMagentaAndAreReportedOnce) {
    load(R"({"objects": [
      {"name": "A", "components": [{"type": "Renderer", "shapes": [
          {"shape": "box", "position": [0, 0, 0], "material": "grass"}]}]},
      {"name": "B", "components": [{"type": "Renderer"}]}]})");
    object("/A").getComponent<eng::Renderer>()->setMaterial({"no_such_paint"});
    frames(3);
    const glm::vec4 magenta{1, 0, 1, 1};
    ASSERT_EQ(rendered().meshes.size(), 2u);
    EXPECT_EQ(rendered().meshes[0].color, magenta);
    EXPECT_EQ(rendered().meshes[1].color, magenta);
    EXPECT_EQ(rendered().meshes[1].primitive, eng::Primitive::Box);
    auto errors = log().errors();
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("no material \"no_such_paint\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("/B#Renderer has no shapes"), std::string::npos) << errors[1];
}

TEST_F(RenderList, NewPaintKeepsTheOtherPartsUnlessAllArePainted) {
    load(kTinyScene);
    auto& r = *object("/Tractor").getComponent<eng::Renderer>();
    r.setMaterial({"tractor_blue"});
    EXPECT_EQ(r.shapes[0].material.name, "tractor_blue");
    EXPECT_EQ(r.shapes[1].material.name, "tyre");
    EXPECT_EQ(r.material().name, "tractor_blue");
    r.paintAll({"tractor_green"});
    EXPECT_EQ(r.shapes[1].material.name, "tractor_green");
}

TEST_F(RenderList, ChangesMadeInCodeShowInTheNextFrame) {
    // The draw pass keeps what it worked out per shape and per parent between frames; none
    // of it may outlive the change it came from.
    load(kTinyScene);
    frames(1);
    auto& r = *object("/Tractor").getComponent<eng::Renderer>();
    r.setMaterial({"tractor_blue"});
    r.shapes[1].position.y = 2;
    r.shapes[1].rotation = {0, 0, 0};
    object("/Tractor").transform().localPosition.x = -3;
    object("/Field").transform().setParent(&object("/Tractor").transform(), false);
    frames(1);
    const auto& list = rendered();
    ASSERT_EQ(list.meshes.size(), 3u);
    EXPECT_EQ(list.meshes[0].color, renderSystem().material("tractor_blue").color);
    EXPECT_EQ(list.meshes[1].color, renderSystem().material("tyre").color);
    eng::Transform& tractor = object("/Tractor").transform();
    glm::mat4 wheel = glm::translate(glm::mat4(1), glm::vec3(0.6f, 2, 0.8f)) *
                      glm::scale(glm::mat4(1), glm::vec3(0.6f, 0.2f, 0.6f));
    expectMatNear(list.meshes[1].world, eng::RenderSystem::toDisplay(tractor.worldMatrix() * wheel));
    expectMatNear(list.meshes[2].world,
                  eng::RenderSystem::toDisplay(object("/Tractor/Field").transform().worldMatrix()));

    // A parent that moves alone carries its children's shapes; one that stays keeps them.
    tractor.localRotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    frames(1);
    expectMatNear(rendered().meshes[2].world,
                  eng::RenderSystem::toDisplay(object("/Tractor/Field").transform().worldMatrix()));
    frames(1);
    expectMatNear(rendered().meshes[1].world,
                  eng::RenderSystem::toDisplay(tractor.worldMatrix() * wheel));
    // A shape moved on an object that stays.
    r.shapes[1].position.y = 3;
    frames(1);
    wheel[3].y = 3;
    expectMatNear(rendered().meshes[1].world,
                  eng::RenderSystem::toDisplay(tractor.worldMatrix() * wheel));
}

TEST_F(RenderList, BrokenMaterialsFileIsReportedOnceHeadlessAndRefusesScenesThatPaint) {
    writeAsset("materials.json", R"({"materials": {"grass": {"color": "#62a33d"}, )");
    writeScene(R"({"objects": [{"name": "A", "components": [{"type": "Renderer", "shapes": [
        {"shape": "box", "position": [0, 0, 0], "material": "grass"}]}]}]})");
    std::string why;
    EXPECT_FALSE(engine().scenes().loadNow("test", &why));
    EXPECT_FALSE(engine().scenes().loadNow("test", &why));
    EXPECT_NE(why.find("/A#Renderer.shapes[0].material: no material \"grass\""), std::string::npos)
        << why;
    auto errors = log().errors();
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("materials.json: expected"), std::string::npos) << errors[0];
    // A scene that paints nothing still loads.
    load();
}

TEST_F(RenderList, BadMaterialEntriesAreNamedTogetherAndTheRestLoad) {
    writeAsset("materials.json", R"({"materials": {"grass": {"color": "#62a33d"},
        "mud": {"color": "brown"}, "ice": {}, "sand": {"color": [0.9, 0.8, 0.5]}}})");
    EXPECT_TRUE(renderSystem().hasMaterial("grass"));
    EXPECT_TRUE(renderSystem().hasMaterial("sand"));
    EXPECT_FALSE(renderSystem().hasMaterial("mud"));
    auto errors = log().errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("materials ice, mud need a \"color\""), std::string::npos)
        << errors[0];
}

TEST_F(RenderList, GameMaterialsFileHasThePalette) {
    for (const char* name : {"grass", "soil", "soil_ploughed", "soil_wet", "crop_green",
                             "crop_ripe", "tractor_red", "tractor_blue", "tractor_green",
                             "tractor_yellow", "harvester", "trolley", "wood", "water", "sky"})
        EXPECT_TRUE(renderSystem().hasMaterial(name)) << name;
    EXPECT_TRUE(log().errors().empty());
}

// A plough's furrow: grows while the plough is down and moving, stays when it is raised.
TEST_F(RenderList, TrailGrowsOnlyWhileEmitting) {
    load(R"({"objects": [{"name": "Plough", "components": [
      {"type": "TrailEmitter", "width": 1.2, "minVertexDistance": 0.5, "color": "#6b4629"}]}]})");
    eng::SceneObject& plough = object("/Plough");
    auto* trail = plough.getComponent<eng::TrailEmitter>();
    ASSERT_NE(trail, nullptr);
    auto drive = [&](int n, float step) {
        for (int i = 0; i < n; ++i) {
            plough.transform().localPosition.z += step;
            frames(1);
        }
    };
    drive(20, 0.2f);
    EXPECT_TRUE(trail->points().empty());
    EXPECT_TRUE(rendered().trails.empty());

    trail->emitting = true;
    drive(20, 0.2f);  // 4 m at 0.2 m a frame: a point every third frame
    size_t grown = trail->points().size();
    EXPECT_GE(grown, 6u);
    EXPECT_LE(grown, 8u);
    frames(10);  // standing still adds nothing
    EXPECT_EQ(trail->points().size(), grown);
    ASSERT_EQ(rendered().trails.size(), 1u);
    EXPECT_FLOAT_EQ(rendered().trails[0].width, 1.2f);
    // The live furrow reaches the plough.
    EXPECT_EQ(rendered().trails[0].points.back(),
              eng::RenderSystem::toDisplay(plough.transform().position()));

    trail->emitting = false;
    drive(20, 0.2f);
    EXPECT_TRUE(trail->points().empty());
    ASSERT_EQ(trail->finishedSegments().size(), 1u);
    EXPECT_EQ(trail->finishedSegments()[0].size(), grown);
    ASSERT_EQ(rendered().trails.size(), 1u);  // the furrow stays on the ground

    trail->emitting = true;
    drive(10, 0.2f);
    EXPECT_EQ(rendered().trails.size(), 2u);  // a new furrow, not a line across the gap
    EXPECT_GT(trail->points().front().z, trail->finishedSegments()[0].back().z + 3.0f);
}

TEST_F(RenderList, TrailKeepsItsNewestPointsUnderTheCap) {
    load(R"({"objects": [{"name": "Plough", "components": [
      {"type": "TrailEmitter", "emitting": true, "minVertexDistance": 0.1, "maxPoints": 50}]}]})");
    eng::SceneObject& plough = object("/Plough");
    for (int i = 0; i < 200; ++i) {
        plough.transform().localPosition.x += 0.5f;
        frames(1);
    }
    auto* trail = plough.getComponent<eng::TrailEmitter>();
    ASSERT_EQ(trail->points().size(), 50u);
    EXPECT_FLOAT_EQ(trail->points().back().x, 100.0f);
}

// A sprayer's mist: runs while shown, falls, and is gone the moment the sprayer is hidden.
TEST_F(RenderList, HiddenParticleObjectStopsAndItsParticlesVanish) {
    load(R"({"objects": [{"name": "Sprayer", "position": [0, 2, 0], "components": [
      {"type": "ParticleObject", "rate": 60, "lifetime": 1.0, "speed": 0, "gravity": 10,
       "size": 0.2, "color": "#ffffff"}]}]})");
    eng::SceneObject& sprayer = object("/Sprayer");
    auto* spray = sprayer.getComponent<eng::ParticleObject>();
    ASSERT_NE(spray, nullptr);
    frames(30);
    EXPECT_NEAR(static_cast<float>(spray->liveParticles()), 30.0f, 1.0f);
    ASSERT_EQ(rendered().particles.size(), spray->liveParticles());
    // The oldest has fallen under gravity and faded; the newest is still at the nozzle.
    float lowest = 2, highest = -100;
    for (auto& p : rendered().particles) {
        lowest = std::min(lowest, p.position.y);
        highest = std::max(highest, p.position.y);
        EXPECT_LE(p.color.w, 1.0f);
    }
    EXPECT_LT(lowest, 1.0f);  // the oldest, half a second old, has dropped over a metre
    EXPECT_GT(highest, 1.9f);
    frames(60);
    EXPECT_NEAR(static_cast<float>(spray->liveParticles()), 60.0f, 2.0f);  // rate x lifetime

    sprayer.setActive(false);
    frames(1);
    EXPECT_EQ(spray->liveParticles(), 0u);
    EXPECT_TRUE(rendered().particles.empty());
    frames(30);
    EXPECT_EQ(spray->liveParticles(), 0u);

    sprayer.setActive(true);
    frames(10);
    EXPECT_GT(spray->liveParticles(), 0u);
}

}  // namespace
}  // namespace scenetest
