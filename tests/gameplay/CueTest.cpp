// The cues a new player follows, played with the keys on the real scene: the seed arrows a
// tractor steered at them passes over, the distance tag beside its marker, the marker under
// the pause, and the cone over every vehicle's hood.
#include <cmath>
#include <optional>

#include "Driver.h"
#include "GameplayFixture.h"
#include "fieldwork/FieldCounter.h"
#include "fieldwork/Seed.h"
#include "gameplay/GuidanceMarker.h"
#include "gameplay/HitchApproach.h"
#include "gameplay/ScreenSpace.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {
namespace {

using test::Driver;
using test::Gameplay;
using test::Keys;
using test::yawDegrees;

const std::string kSeeding = "/Farm/Wheat/Levels/Level 2 Seeding";

GuidanceMarker& guide(Gameplay& g) {
    return *g.at("/Guidance").getComponent<GuidanceMarker>();
}

// Where a world point shows on the follow camera's picture, in pixels (y down), or nothing
// when it is behind the camera.
std::optional<glm::vec2> onPicture(Gameplay& g, const glm::vec3& world) {
    eng::SceneObject& camObject = g.at("/Cameras/Follow Camera");
    auto* cam = camObject.getComponent<eng::Camera>();
    const eng::Transform& t = camObject.transform();
    glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    if (local.z <= 0.1f) return std::nullopt;
    float w = static_cast<float>(g.engine->ui().screenWidth());
    float h = static_cast<float>(g.engine->ui().screenHeight());
    float tanHalf = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    float nx = local.x / (local.z * tanHalf * (w / h)), ny = local.y / (local.z * tanHalf);
    return glm::vec2{(nx + 1) * 0.5f * w, (1 - ny) * 0.5f * h};
}

// The box on the picture round every shape the object draws (the corners of each shape's
// box), or nothing when no part is in front of the camera.
std::optional<eng::ScreenRect> pictureOf(Gameplay& g, const std::vector<eng::Renderer*>& parts) {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (auto* r : parts)
        for (const auto& shape : r->shapes) {
            glm::mat3 axes = glm::mat3(r->transform().worldMatrix()) *
                             glm::mat3_cast(glm::quat(glm::radians(shape.rotation)));
            glm::vec3 mid = r->transform().transformPoint(shape.position);
            for (int k = 0; k < 8; ++k) {
                glm::vec3 c = mid;
                for (int a = 0; a < 3; ++a)
                    c += axes[a] * (0.5f * shape.scale[a] * ((k >> a) & 1 ? 1.0f : -1.0f));
                if (auto q = onPicture(g, c)) {
                    lo = glm::min(lo, *q);
                    hi = glm::max(hi, *q);
                }
            }
        }
    if (lo.x > hi.x) return std::nullopt;
    return eng::ScreenRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<eng::ScreenRect> pictureOf(Gameplay& g, eng::SceneObject& o) {
    return pictureOf(g, o.getComponentsInChildren<eng::Renderer>(false));
}

// How much of its own opacity a widget's image is drawn with.
float drawnAlpha(Gameplay& g, eng::SceneObject& w) {
    eng::RenderList list;
    g.engine->ui().collectRender(list);
    auto* img = w.getComponent<eng::Image>();
    for (const auto& it : list.ui)
        if (it.source == &w && img && it.kind == eng::DrawUiItem::Kind::Image)
            return it.color.w / img->color.w;
    return 1.0f;
}

bool inside(Gameplay& g, std::optional<glm::vec2> p) {
    return p && p->x >= 0 && p->y >= 0 && p->x <= g.engine->ui().screenWidth() &&
           p->y <= g.engine->ui().screenHeight();
}

// A player's hands steering at the marker: full lock while it is off the nose, then straight.
Keys steerAt(eng::SceneObject& vehicle, const glm::vec3& at) {
    glm::vec3 to = at - vehicle.transform().position();
    float bearing =
        std::remainder(glm::degrees(std::atan2(to.x, to.z)) - yawDegrees(vehicle), 360.0f);
    return {1, std::clamp(bearing / 4.0f, -1.0f, 1.0f)};
}

// The seeder hitched and sowing, the tractor standing `side` metres to the right of an arrow
// (left when negative), `ahead` metres short of it, heading along the field.
struct Seeding {
    Gameplay g{1, 2, "seeding"};
    Driver d{g};
    eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
    Seed& seed = *g.at("/Farm/Wheat/Tools/Wheat Seeder").getComponent<Seed>();
    Seeding() {
        g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Seeder");
        d.seconds(0.5);
        d.tap("/HUD/Engine Switch");
    }
    void standBeside(const std::string& arrow, float side, float ahead) {
        const eng::Transform& field = g.at("/Farm/Wheat/Field").transform();
        glm::vec3 a = g.at(arrow).transform().position();
        glm::vec3 at = a + field.right() * side - field.forward() * ahead;
        tractor.transform().setPosition({at.x, tractor.transform().position().y, at.z});
        tractor.transform().setRotation(field.rotation());
        d.frames(1);
    }
};

// Steered at, an arrow beside the tractor, closer than its turning circle is wide, is passed
// over without backing up: what counts as passing it fits the handling.
TEST(SeedArrows, SteeringAtAnArrowBesideTheTractorPassesOverIt) {
    struct Case {
        float side, ahead;
    };
    for (Case c : {Case{7, 0}, Case{-7.5f, 1}, Case{9, 2}, Case{-8, -2}, Case{7, 4}}) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " ahead " << c.ahead);
        Seeding s;
        const std::string arrow = kSeeding + "/Arrows/Arrow 2";  // a quarter's arrow
        // Counted from before the tractor stands there: a pass beside the arrow, over its half
        // of the field, may take it at once.
        float before = s.seed.arrowCount();
        s.standBeside(arrow, c.side, c.ahead);
        glm::vec3 target = s.g.at(arrow).transform().position();
        for (int i = 0; i < 60 * 12 && s.g.shown(arrow); ++i) s.d.play(steerAt(s.tractor, target));
        EXPECT_FALSE(s.g.shown(arrow)) << "still orbiting it after 12 s";
        EXPECT_GE(s.seed.arrowCount(), before + 1);
    }
}

// A new player who only ever steers at the marker sows the field, arrow after arrow, and
// the driver is still in the cab when it is done.
TEST(SeedArrows, FollowingTheMarkerSowsTheFieldAndTheDriverStaysAboard) {
    Seeding s;
    eng::SceneObject& entry = s.g.at(kSeeding + "/Field Entry");
    glm::vec3 e = entry.transform().position() - entry.transform().forward() * 10.0f;
    s.tractor.transform().setPosition({e.x, s.tractor.transform().position().y, e.z});
    s.tractor.transform().setRotation(entry.transform().rotation());
    s.d.frames(1);
    int frames = 0, sinceLast = 0, worst = 0;
    float count = s.seed.arrowCount();
    while (s.g.gc().levelTask->doTask && frames < 60 * 180) {
        eng::SceneObject* t = guide(s.g).target();
        s.d.play(t ? steerAt(s.tractor, t->transform().position()) : Keys{});
        ++frames;
        if (s.seed.arrowCount() != count) {
            count = s.seed.arrowCount();
            worst = std::max(worst, sinceLast);
            sinceLast = 0;
        } else if (s.g.gc().levelTask->fieldEntered) {
            ++sinceLast;
        }
    }
    EXPECT_EQ(s.seed.arrowCount(), Seed::kTotal);
    EXPECT_LT(worst / 60.0f, 15.0f) << "seconds from one arrow to the next at worst";
    s.d.seconds(1);
    EXPECT_TRUE(s.g.shown("/Vehicles/Tractor/Farmer")) << "the driver left the cab";
}

// The distance tag: beside its marker whenever that is on screen, which it is whenever the
// destination is; at the screen's edge on the destination's side when not; never under a
// control, a badge, the banner or the cone over the hood.
TEST(DistanceTag, SitsBesideItsMarkerOrAtTheEdgeOnTheDestinationsSide) {
    struct Case {
        float side, ahead;  // where the tractor stands from the plough, in the plough's frame
        float yaw;          // the tractor's heading from the plough's
        const char* where;  // "beside", "left" or "right"
    };
    for (Case c :
         {Case{0, 7, 0, "beside"}, Case{5, 5, 0, "beside"}, Case{-6, 3, 0, "beside"},
          Case{7, 0, 0, "beside"}, Case{-7, -1, 0, "beside"}, Case{0, 18, 0, "beside"},
          Case{0, 60, 0, "beside"},
          Case{3, 20, 180, "right"}, Case{0, 12, 120, "left"}, Case{0, 12, -120, "right"}}) {
        SCOPED_TRACE(testing::Message() << c.side << "/" << c.ahead << "/" << c.yaw);
        Gameplay g(1, 1, "tag");
        Driver d(g);
        eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
        eng::SceneObject& plough = g.at("/Farm/Wheat/Tools/Wheat Plough");
        // The tag follows whatever the marker leads to; held on the machine itself here, not
        // on the way round to it that a tractor this close is otherwise led.
        plough.getComponent<HitchApproach>()->setEnabled(false);
        const eng::Transform& p = plough.transform();
        glm::vec3 at = p.position() + p.right() * c.side - p.forward() * c.ahead;
        tractor.transform().setPosition({at.x, tractor.transform().position().y, at.z});
        tractor.transform().setRotation(p.rotation() *
                                        glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0)));
        g.at("/Cameras/Follow Camera").getComponent<eng::FollowCamera>()->snap();
        d.seconds(0.5);  // the camera settles behind the tractor
        ASSERT_EQ(guide(g).current(), &plough);
        auto& ui = g.engine->ui();
        eng::SceneObject& label = g.at("/HUD/Guidance Area/Distance");
        ASSERT_TRUE(ui.shown(label));
        auto r = ui.screenRect(label);
        ASSERT_TRUE(r);
        glm::vec2 centre{r->x + r->w / 2, r->y + r->h / 2};
        float w = static_cast<float>(ui.screenWidth());
        bool destinationInView = inside(g, onPicture(g, p.position()));
        glm::vec3 markerAt = g.at("/Guidance/Marker").transform().position();
        auto tip = onPicture(g, markerAt);
        auto covers = [&](glm::vec2 q) {
            return q.x > r->x && q.x < r->x + r->w && q.y > r->y && q.y < r->y + r->h;
        };
        if (std::string(c.where) == "beside") {
            ASSERT_TRUE(destinationInView);
            ASSERT_TRUE(inside(g, tip)) << "the marker is off screen though its destination is not";
            // The marker from its point to its ball (as big as it is drawn now): the tag is
            // near it and leaves it clear.
            float drawn = g.at("/Guidance/Marker").transform().localScale.y;
            float nearest = 1e9f;
            for (int i = 0; i <= 10; ++i) {
                float up = (-1.1f + 3.5f * i / 10.0f) * drawn;
                auto q = onPicture(g, markerAt + glm::vec3(0, up, 0));
                ASSERT_TRUE(q);
                EXPECT_FALSE(covers(*q)) << "over the marker";
                glm::vec2 to = glm::clamp(*q, glm::vec2(r->x, r->y),
                                          glm::vec2(r->x + r->w, r->y + r->h));
                nearest = std::min(nearest, glm::distance(to, *q));
            }
            EXPECT_LT(nearest, 0.15f * ui.screenHeight()) << "tag far from marker";
        } else {
            EXPECT_FALSE(destinationInView);
            EXPECT_FALSE(inside(g, tip));
            if (std::string(c.where) == "left")
                EXPECT_LT(centre.x, 0.25f * w);
            else
                EXPECT_GT(centre.x, 0.75f * w);
        }
        // Clear of every control, badge and the banner's strip.
        float scale = ui.scaleOf(label);
        EXPECT_GE(r->y, guide(g).topInset * scale - 1) << "under the banner";
        for (const auto& other : guide(g).keepClearOf) {
            if (!other || !ui.shown(*other)) continue;
            auto o = ui.screenRect(*other);
            bool overlap = o && r->x < o->x + o->w && o->x < r->x + r->w && r->y < o->y + o->h &&
                           o->y < r->y + r->h;
            EXPECT_FALSE(overlap) << "under " << other->path();
        }
        // Nor over the tractor or the machine it leads to.
        for (eng::SceneObject* o : {&tractor, &plough}) {
            std::optional<eng::ScreenRect> box = pictureOf(g, *o);
            if (!box) continue;
            bool overlap = r->x < box->x + box->w && box->x < r->x + r->w &&
                           r->y < box->y + box->h && box->y < r->y + r->h;
            EXPECT_FALSE(overlap) << "over " << o->path();
        }
        auto cone = onPicture(g, g.at("/Vehicles/Tractor/Path Arrow").transform().position());
        if (inside(g, cone)) {
            EXPECT_FALSE(cone->x > r->x && cone->x < r->x + r->w && cone->y > r->y &&
                         cone->y < r->y + r->h)
                << "over the cone";
        }
    }
}

// The pause holds the marker's bob with the vehicle; resuming lets it go on.
TEST(Marker, StandsStillUnderThePause) {
    Gameplay g(1, 1, "marker-pause");
    Driver d(g);
    eng::SceneObject& marker = g.at("/Guidance/Marker");
    d.seconds(0.5);
    ASSERT_TRUE(g.shown("/Guidance/Marker"));
    d.back();
    ASSERT_TRUE(g.shown("/Panels/Pause Panel"));
    glm::vec3 at = marker.transform().position();
    float moved = 0;
    for (int i = 0; i < 60; ++i) {
        d.frames(1);
        moved = std::max(moved, glm::distance(marker.transform().position(), at));
    }
    EXPECT_LT(moved, 1e-4f);
    d.back();
    ASSERT_FALSE(g.shown("/Panels/Pause Panel"));
    d.seconds(0.25);
    EXPECT_GT(glm::distance(marker.transform().position(), at), 0.01f) << "bobs again";
}

// However close the camera comes to the marker, it covers about a fifth of the picture's
// height at most (it covered a third), and stays big enough to see; far off it keeps its size.
TEST(Marker, StaysSmallOnThePictureWhenTheCameraIsClose) {
    struct Case {
        float side, ahead;  // where the plough stands from the tractor, in the tractor's frame
    };
    int shrunk = 0;
    for (Case c : {Case{5, -4}, Case{-4.5f, -6}, Case{-6, -2}, Case{3, 6}, Case{0, 30}}) {
        SCOPED_TRACE(testing::Message() << c.side << "/" << c.ahead);
        Gameplay g(1, 1, "marker-size");
        Driver d(g);
        eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
        eng::SceneObject& plough = g.at("/Farm/Wheat/Tools/Wheat Plough");
        // The marker right over the plough, not on the way round to it.
        plough.getComponent<HitchApproach>()->setEnabled(false);
        const eng::Transform& p = plough.transform();
        glm::vec3 at = p.position() - p.right() * c.side - p.forward() * c.ahead;
        tractor.transform().setPosition({at.x, tractor.transform().position().y, at.z});
        tractor.transform().setRotation(p.rotation());
        g.at("/Cameras/Follow Camera").getComponent<eng::FollowCamera>()->snap();
        d.seconds(0.5);
        ASSERT_EQ(guide(g).current(), &plough);
        auto box = pictureOf(g, g.at("/Guidance/Marker"));
        ASSERT_TRUE(box) << "the marker is behind the camera";
        float h = static_cast<float>(g.engine->ui().screenHeight());
        // The marker aims at a fifth; its box here (the shapes' corners, the camera of this
        // frame) reads a little larger than the one the marker fits.
        EXPECT_LE(box->h, 0.25f * h) << "the marker fills the view";
        EXPECT_GE(box->h, 0.04f * h) << "shrunk out of sight";
        float scale = g.at("/Guidance/Marker").transform().localScale.x;
        shrunk += scale < 0.999f;
        if (c.ahead > 20) {
            EXPECT_NEAR(scale, 1.0f, 1e-4f) << "a far marker keeps its size";
        }
    }
    EXPECT_GE(shrunk, 3) << "the close cases came close";
}

// With every vehicle the player drives, its cone is drawn in the picture, below the banner,
// and above every part of the vehicle the camera looks past, so nothing of it hides the cone.
TEST(Cone, EveryDrivenVehicleShowsItsConeInView) {
    struct Case {
        int level;
        const char* vehicle;
    };
    for (Case c : {Case{1, "/Vehicles/Tractor"}, Case{4, "/Vehicles/Harvester"},
                   Case{5, "/Vehicles/Trolley Tractor"}}) {
        SCOPED_TRACE(c.vehicle);
        Gameplay g(1, c.level, "cone");
        Driver d(g);
        d.seconds(1);
        eng::SceneObject& vehicle = g.at(c.vehicle);
        if (c.level == 4) {
            EXPECT_FALSE(g.shown("/Vehicles/Tractor/Farmer")) << "nobody in the parked tractor";
        }
        eng::SceneObject& cone = g.at(std::string(c.vehicle) + "/Path Arrow");
        ASSERT_TRUE(cone.activeInHierarchy());
        ASSERT_TRUE(cone.getComponent<eng::Renderer>()->enabled());
        glm::vec3 tip = cone.transform().position();
        auto p = onPicture(g, tip);
        ASSERT_TRUE(inside(g, p));
        EXPECT_GT(p->y,
                  guide(g).topInset * g.engine->ui().scaleOf(g.at("/HUD/Guidance Area/Distance")))
            << "under the banner";
        float top = -1e9f;
        for (auto* r : vehicle.getComponentsInChildren<eng::Renderer>(false)) {
            if (&r->object() == &cone) continue;
            for (const auto& shape : r->shapes) {
                // The shape's box in the world: each of its axes, half its size, upwards.
                glm::mat3 axes = glm::mat3(r->transform().worldMatrix()) *
                                 glm::mat3_cast(glm::quat(glm::radians(shape.rotation)));
                float up = 0;
                for (int a = 0; a < 3; ++a)
                    up += std::abs(axes[a].y) * 0.5f * std::abs(shape.scale[a]);
                top = std::max(top, r->transform().transformPoint(shape.position).y + up);
            }
        }
        EXPECT_GT(tip.y, top) << "a part of the vehicle stands higher than the cone";
        EXPECT_GT(g.at("/Cameras/Follow Camera").transform().position().y, tip.y)
            << "the camera looks up at it past the vehicle";
    }
}

// On a wide phone the ring sits over the harvester's cone: it steps back for it too.
// The cone over the hood stands where the picture stays clear of the HUD, with every vehicle
// and at every screen size: nothing that stays on screen sits over it.
TEST(Cone, NoHudWidgetSitsOverIt) {
    struct Case {
        int level;
        const char* vehicle;
        const char* machine;  // hitched first: the camera follows closer with one in tow
    };
    for (Case c : {Case{1, "/Vehicles/Tractor", "/Farm/Wheat/Tools/Wheat Plough"},
                   Case{2, "/Vehicles/Tractor", "/Farm/Wheat/Tools/Wheat Seeder"},
                   Case{4, "/Vehicles/Harvester", nullptr}}) {
        for (auto [w, h] : {std::pair{800, 600}, {1280, 720}, {1920, 1080}, {2400, 1080},
                            {2048, 1536}}) {
            SCOPED_TRACE(testing::Message() << c.vehicle << " " << w << "x" << h);
            Gameplay g(1, c.level, "cone-clear");
            g.backend->resize(w, h);
            if (c.machine) g.enter("/Vehicles/Tractor/Hitch", c.machine);
            g.seconds(1);
            auto& ui = g.engine->ui();
            auto cone = pictureOf(g, g.at(std::string(c.vehicle) + "/Path Arrow"));
            ASSERT_TRUE(cone);
            for (const auto& widget : guide(g).keepClearOf) {
                if (!widget || !ui.shown(*widget)) continue;
                auto r = ui.screenRect(*widget);
                bool over = r->x < cone->x + cone->w && cone->x < r->x + r->w &&
                            r->y < cone->y + cone->h && cone->y < r->y + r->h;
                EXPECT_FALSE(over) << widget->path() << " over the cone";
            }
            // The lines that tell the player what to do keep off the vehicle they drive:
            // off every part of its picture, machine and all.
            int hints = 0;
            for (const char* path : {"/HUD/Engine Switch/Hand/Hint", "/HUD/Attach Hint"}) {
                auto* o = g.engine->activeScene()->find(path);
                if (!o || !ui.shown(*o)) continue;
                ++hints;
                auto r = ui.screenRect(*o);
                for (auto* part : g.at(c.vehicle).getComponentsInChildren<eng::Renderer>(false)) {
                    if (part->object().name == "Path Arrow") continue;
                    auto box = pictureOf(g, {part});
                    if (!box) continue;
                    bool over = r->x < box->x + box->w && box->x < r->x + r->w &&
                                r->y < box->y + box->h && box->y < r->y + r->h;
                    EXPECT_FALSE(over) << path << " over " << part->object().path();
                }
            }
            EXPECT_GT(hints, 0) << "no prompt on screen to check";
        }
    }
}

// The harvester is ready from the start as a hitched tractor is: the engine prompt comes
// first, the objective once the field is reached, and a switch pressed on the way starts
// the cutter there by itself.
TEST(HarvestLevel, TheEnginePromptComesBeforeTheObjective) {
    Gameplay g(1, 4, "harvest-order");
    Driver d(g);
    auto& ui = g.engine->ui();
    d.seconds(1);
    EXPECT_TRUE(ui.shown(g.at("/HUD/Engine Switch/Hand/Hint"))) << "no engine prompt at the start";
    EXPECT_FALSE(g.shown("/Panels/Field Panel"));
    d.tap("/HUD/Engine Switch");
    d.frames(1);
    EXPECT_FALSE(ui.shown(g.at("/HUD/Engine Switch/Hand/Hint"))) << "the prompt stays once on";
    EXPECT_TRUE(ui.shown(g.at("/HUD/Engine Switch/Switch On")));
    d.seconds(0.5);
    EXPECT_FALSE(ui.shown(g.at("/HUD/Engine Switch/Field Hint")))
        << "\"back to the field\" before the harvester was ever there";
    eng::SceneObject& v = g.at("/Vehicles/Harvester");
    eng::SceneObject& entry = g.at("/Farm/Wheat/Levels/Level 4 Harvesting/Field Entry");
    v.transform().setRotation(entry.transform().rotation());
    v.transform().setPosition(entry.transform().position() - entry.transform().forward() * 14.0f);
    bool objective = false;
    for (int i = 0; i < 60 * 10 && !objective; ++i) {
        objective = g.shown("/Panels/Field Panel");
        d.play({1});
    }
    ASSERT_TRUE(objective) << "the objective never came";
    for (int i = 0; i < 60 * 8; ++i) d.play({1});
    EXPECT_NE(g.gc().progressText->text, "0%") << "the cutter did not start in the field";
}

// The last piece done, the whole HUD goes in the same frame as the controls: no switch, ring
// or badge is left on screen for the second before the view from above.
TEST(TaskEnd, TheHudGoesAllAtOnce) {
    Gameplay g(1, 4, "hud-end");
    Driver d(g);
    const std::string harvester = "/Vehicles/Harvester";
    g.enter("/Farm/Wheat/Field Trigger", harvester);
    g.gc().MachineStart();
    for (int i = 0; i < 60 * 4; ++i) d.play({});  // the objective and its ad card closed
    auto& ui = g.engine->ui();
    const char* hud[] = {"/HUD/Engine Switch", "/HUD/Progress Circle", "/HUD/HUD Badge",
                         "/HUD/No Ads Badge", "/HUD/Field Map", "/HUD/Controls"};
    auto crop = [](int i) {
        return "/Farm/Wheat/Levels/Level 4 Harvesting/Crops/Crop (" + std::to_string(i) + ")";
    };
    for (int i = 0; i < 19; ++i) g.enter(harvester, crop(i));
    g.frames(1);
    for (const char* path : hud) ASSERT_TRUE(ui.shown(g.at(path))) << path;
    g.enter(harvester, crop(19));
    ASSERT_FALSE(g.gc().levelTask->doTask);
    g.frames(1);
    for (const char* path : hud)
        EXPECT_FALSE(ui.shown(g.at(path))) << path << " stays after the task";
}

// The marker is never hidden by the HUD: the widget it is behind (the ring when the field
// is straight ahead, the badge, the map) fades while it is, and comes back once the marker
// has moved on; widgets away from it stay as they are. Nor does it go under the banner.
TEST(Marker, ShowsThroughTheHudWidgetInFrontOfIt) {
    struct Case {
        float side, ahead;  // where the tractor stands from the field's entry
        const char* behind;  // the widget in front of the marker
    };
    for (Case c : {Case{0, 12, nullptr}, Case{0, 45, nullptr}, Case{-30, 30, "/HUD/HUD Badge"},
                   Case{-20, 30, "/HUD/Progress Circle"}, Case{20, 20, "/HUD/Field Map"},
                   Case{30, 30, "/HUD/Pause Button"}, Case{-12, 20, nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.side << "/" << c.ahead);
        Gameplay g(1, 2, "see-through");
        Driver d(g);
        g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Seeder");
        d.seconds(0.5);
        eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
        const eng::Transform& e = g.at(kSeeding + "/Field Entry").transform();
        auto standAt = [&](float side, float ahead) {
            glm::vec3 at = e.position() + e.right() * side - e.forward() * ahead;
            tractor.transform().setPosition({at.x, tractor.transform().position().y, at.z});
            tractor.transform().setRotation(e.rotation());
            g.at("/Cameras/Follow Camera").getComponent<eng::FollowCamera>()->snap();
            d.seconds(0.5);
        };
        standAt(c.side, c.ahead);
        auto& ui = g.engine->ui();
        // The marker's picture: from its point to its ball.
        glm::vec3 m = g.at("/Guidance/Marker").transform().position();
        std::vector<glm::vec2> marker;
        for (int i = 0; i <= 10; ++i)
            if (auto q = onPicture(g, m + glm::vec3(0, -1.1f + 3.5f * i / 10.0f, 0)))
                marker.push_back(*q);
        ASSERT_EQ(marker.size(), 11u);
        float banner = guide(g).topInset * ui.scaleOf(g.at("/HUD/Guidance Area/Distance"));
        for (glm::vec2 q : marker) EXPECT_GT(q.y, banner) << "the marker goes under the banner";
        eng::SceneObject* behind = nullptr;
        for (const auto& w : guide(g).keepClearOf) {
            if (!w || !ui.shown(*w)) continue;
            auto r = ui.screenRect(*w);
            float clear = 1e9f;
            for (glm::vec2 q : marker) {
                glm::vec2 to = glm::clamp(q, glm::vec2(r->x, r->y),
                                          glm::vec2(r->x + r->w, r->y + r->h));
                clear = std::min(clear, glm::distance(to, q));
            }
            if (c.behind && w->path() == c.behind) {
                behind = w.get();
                EXPECT_EQ(clear, 0.0f) << "the marker is not behind " << c.behind;
                EXPECT_LT(drawnAlpha(g, *w), 0.4f) << w->path() << " hides the marker";
            } else if (clear > 30.0f) {
                EXPECT_FLOAT_EQ(drawnAlpha(g, *w), 1.0f) << w->path() << " faded, away from the marker";
            }
        }
        if (!c.behind) continue;
        ASSERT_TRUE(behind) << c.behind << " is not shown";
        standAt(-6, 20);  // the marker moves on
        EXPECT_FLOAT_EQ(drawnAlpha(g, *behind), 1.0f) << "it comes back";
    }
}

// The last piece to plough right behind the tractor, under the camera: the marker over it
// stays small on the picture and off the driving controls (it stood in front of the camera,
// over the steering buttons, and filled a third of the view).
TEST(Marker, OverAPieceBehindTheTractorLeavesTheControlsClear) {
    struct Case {
        float behind;  // metres from the piece's far edge to the tractor's middle
        float side;    // metres to the right of the piece's middle
        float yaw;     // degrees the tractor is turned from heading straight away
    };
    const std::string pieces = "/Farm/Wheat/Levels/Level 1 Ploughing/Pieces";
    int seen = 0;
    for (Case c :
         {Case{3, 0, 0}, Case{6, 0, 0}, Case{1, 4, 0}, Case{-2, 8, 0}, Case{0, 6, 0},
          Case{-1, 5, 15}, Case{2, 7, -10}, Case{-3, 9, 0}, Case{-1, -6, 0}, Case{0, 5, 90}}) {
        SCOPED_TRACE(testing::Message()
                     << c.behind << " m behind, " << c.side << " aside, " << c.yaw << " degrees");
        Gameplay g(1, 1, "marker-behind");
        Driver d(g);
        g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Plough");
        d.seconds(0.5);
        d.tap("/HUD/Engine Switch");
        // Every piece ploughed by the plough's own contacts but the near corner's (the first
        // strip's near end).
        std::vector<eng::Transform*> all = g.at(pieces).transform().children();
        eng::SceneObject* last = nullptr;
        for (eng::Transform* t : all) {
            if (!last || t->localPosition.z + t->localPosition.x <
                             last->transform().localPosition.z + last->transform().localPosition.x)
                last = &t->object();
        }
        for (eng::Transform* t : all)
            if (&t->object() != last)
                g.exit(pieces + "/" + t->object().name, "/Vehicles/Tractor/Wheat Plough");
        ASSERT_FALSE(last->getComponent<FieldCounter>()->isDone());
        eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
        const eng::Transform& piece = last->transform();
        // In through the way in, the objective read, as on a first entry.
        g.enter("/Farm/Wheat/Field Trigger", "/Vehicles/Tractor");
        tractor.transform().setPosition(
            g.at("/Farm/Wheat/Levels/Level 1 Ploughing/Field Entry").transform().position() +
            glm::vec3(0, tractor.transform().position().y, 0));
        for (int i = 0; i < 60 * 3; ++i) d.play({});
        glm::vec3 at =
            piece.position() + piece.forward() * (2.55f + c.behind) + piece.right() * c.side;
        tractor.transform().setPosition({at.x, tractor.transform().position().y, at.z});
        tractor.transform().setRotation(piece.rotation() *
                                        glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0)));
        g.at("/Cameras/Follow Camera").getComponent<eng::FollowCamera>()->snap();
        d.seconds(0.5);
        ASSERT_EQ(guide(g).current(), last);
        if (!g.shown("/Guidance/Marker")) continue;
        // What the marker draws, as far as it shows on the screen (below its edge it is not
        // drawn at all).
        auto picture = pictureBox(g.at("/Guidance/Marker"),
                                  [&](const glm::vec3& p) { return onPicture(g, p); });
        if (!picture) continue;
        float w = static_cast<float>(g.engine->ui().screenWidth());
        float h = static_cast<float>(g.engine->ui().screenHeight());
        glm::vec2 lo = glm::max(picture->lo, glm::vec2(0)),
                  hi = glm::min(picture->hi, glm::vec2(w, h));
        if (hi.x <= lo.x || hi.y <= lo.y) continue;
        ++seen;
        EXPECT_LE(hi.y - lo.y, 0.22f * h) << "the marker fills the view";
        for (const char* name :
             {"Left Button", "Right Button", "Steer Wheel", "Accelerator", "Brake", "Reverse"}) {
            eng::SceneObject& control = g.at(std::string("/HUD/Controls/") + name);
            auto r = g.engine->ui().screenRect(control);
            if (!r || !g.engine->ui().shown(control)) continue;
            const float graze = 8;  // a touch of a corner hides nothing
            bool over = lo.x < r->x + r->w - graze && r->x + graze < hi.x &&
                        lo.y < r->y + r->h - graze && r->y + graze < hi.y;
            EXPECT_FALSE(over) << "the marker over " << name << " at " << lo.x << "," << lo.y;
        }
    }
    EXPECT_GE(seen, 4) << "the marker was in the picture in most cases";
}

}  // namespace
}  // namespace fd
