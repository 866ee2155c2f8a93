// Driving the real vehicles of the gameplay scene with the keys, and the help a new player
// gets: the stuck-vehicle reset, the guidance marker, the engine hint, the back key, restart.
#include <cmath>

#include "Driver.h"
#include "GameplayFixture.h"
#include "fieldwork/FieldCounter.h"
#include "gameplay/GuidanceMarker.h"
#include "monetisation/AdsIdzcalling.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {
namespace {

using test::Driver;
using test::Gameplay;
using test::Keys;
using test::yawDegrees;

struct VehicleCase {
    int level;
    const char* path;
};

class Handling : public ::testing::TestWithParam<VehicleCase> {};

// Each vehicle's own numbers in the scene: let go at top speed it stops within 2 s, and a
// full-lock circle at top speed takes at least 5 s.
TEST_P(Handling, StopsWithinTwoSecondsAndTurnsGentlyAtTopSpeed) {
    Gameplay g(1, GetParam().level, "handling");
    Driver d(g);
    eng::SceneObject& v = g.at(GetParam().path);
    auto* vc = v.getComponent<eng::VehicleController>();
    ASSERT_TRUE(vc->controllable && vc->engineRunning);
    d.drive({1}, 3);
    ASSERT_NEAR(vc->speed(), vc->maxSpeed, 0.05f);
    d.hold({});
    int steps = 0;
    while (vc->speed() > 0.01f && steps < 600) {
        d.frames(1);
        ++steps;
    }
    EXPECT_LE(steps / 60.0f, 2.0f);

    d.drive({1}, 3);
    d.hold({1, 1});
    float turned = 0, prev = yawDegrees(v);
    steps = 0;
    while (turned < 360.0f && steps < 60 * 20) {
        d.frames(1);
        ++steps;
        turned += std::remainder(yawDegrees(v) - prev, 360.0f);
        prev = yawDegrees(v);
    }
    EXPECT_GE(steps / 60.0f, 5.0f);
    EXPECT_LT(steps / 60.0f, 20.0f) << "it comes round";
}

INSTANTIATE_TEST_SUITE_P(, Handling,
                         ::testing::Values(VehicleCase{1, "/Vehicles/Tractor"},
                                           VehicleCase{4, "/Vehicles/Harvester"},
                                           VehicleCase{5, "/Vehicles/Trolley Tractor"}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

struct Circle {
    float diameter;  // metres: the widest span of the path the tractor's centre drove
    float seconds;   // for one full turn
};

// Holds the throttle and full right lock until the heading has come round once.
Circle fullLockCircle(Driver& d, eng::SceneObject& v) {
    d.hold({1, 1});
    glm::vec3 lo = v.transform().position(), hi = lo;
    float turned = 0, prev = yawDegrees(v);
    int steps = 0;
    while (turned < 360.0f && steps < 60 * 30) {
        d.frames(1);
        ++steps;
        turned += std::remainder(yawDegrees(v) - prev, 360.0f);
        prev = yawDegrees(v);
        lo = glm::min(lo, v.transform().position());
        hi = glm::max(hi, v.transform().position());
    }
    return {std::max(hi.x - lo.x, hi.z - lo.z), steps / 60.0f};
}

// The field is 40 m across and ploughed in passes with a U-turn at each end: with the plough
// in tow the tractor works at a pace where a full-lock turn fits in 12 m, though not in 10;
// at its own top speed it turns wide, so a fast road is easy to hold.
TEST(TurningCircle, TheTractorTurnsInTwelveMetresWithThePloughButWideAtTopSpeedWithout) {
    for (bool plough : {true, false}) {
        SCOPED_TRACE(plough ? "plough hitched" : "no machine");
        Gameplay g(1, 1, "turning-circle");
        Driver d(g);
        eng::SceneObject& v = g.at("/Vehicles/Tractor");
        auto* vc = v.getComponent<eng::VehicleController>();
        if (plough) {
            eng::SceneObject& machine = g.at("/Farm/Wheat/Tools/Wheat Plough");
            g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Plough");
            ASSERT_TRUE(machine.transform().isChildOf(v.transform()));
            d.seconds(0.5);  // the hitch's short freeze
        }
        d.drive({1}, 3);
        float top = vc->speed();
        Circle c = fullLockCircle(d, v);
        if (plough) {
            EXPECT_LT(top, vc->maxSpeed - 3.0f) << "a working pace, not the road's";
            EXPECT_GT(top, 4.0f) << "not a crawl either";
            EXPECT_LE(c.diameter, 12.0f);
            EXPECT_GT(c.diameter, 10.0f);
        } else {
            EXPECT_NEAR(top, vc->maxSpeed, 0.05f);
            EXPECT_GT(c.diameter, 16.0f);
        }
        EXPECT_LT(c.seconds, 30.0f) << "it comes round";
    }
}

// The harvester cuts at a working pace from the field's edge on: a full-lock turn at the
// end of a row fits in 12 m there, as with a machine in tow; on the road it keeps its speed.
TEST(TurningCircle, TheHarvesterTurnsInTwelveMetresOnceInTheField) {
    Gameplay g(1, 4, "harvester-circle");
    Driver d(g);
    eng::SceneObject& v = g.at("/Vehicles/Harvester");
    auto* vc = v.getComponent<eng::VehicleController>();
    eng::SceneObject& entry = g.at("/Farm/Wheat/Levels/Level 4 Harvesting/Field Entry");
    v.transform().setRotation(entry.transform().rotation());
    v.transform().setPosition(entry.transform().position() - entry.transform().forward() * 14.0f);
    d.drive({1}, 1.5);
    float road = vc->speed();
    // Into the field: the harvester stops once at its edge, then drives on.
    for (int i = 0; i < 60 * 10 && !g.gc().levelTask->fieldEntered; ++i) d.play({1});
    ASSERT_TRUE(g.gc().levelTask->fieldEntered);
    for (int i = 0; i < 60 * 6; ++i) d.play({1});
    float top = vc->speed();
    Circle c = fullLockCircle(d, v);
    EXPECT_GT(road, top + 1.0f) << "faster on the road than at work";
    EXPECT_GT(top, 3.5f) << "not a crawl";
    EXPECT_LE(c.diameter, 12.0f);
    EXPECT_LT(c.seconds, 30.0f) << "it comes round";
}

// Where the chase camera looks, round the vehicle: the heading of its line of sight.
float cameraYawDegrees(Gameplay& g) {
    glm::vec3 f = g.at("/Cameras/Follow Camera").transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// A U-turn is judged by the view: at full lock the picture faces where the vehicle heads
// (within a few degrees once the turn is under way), and lets go of the turn as the key
// does, so holding the key for half a turn turns half a turn. On a straight the view is
// steady.
TEST(ChaseCamera, FacesTheWayTheVehicleHeadsInAFullLockTurn) {
    struct Case {
        int level;
        const char* vehicle;
        const char* machine;  // hitched first, or null
    };
    for (Case c :
         {Case{1, "/Vehicles/Tractor", "/Farm/Wheat/Tools/Wheat Plough"},
          Case{1, "/Vehicles/Tractor", nullptr}, Case{4, "/Vehicles/Harvester", nullptr}}) {
        SCOPED_TRACE(c.machine ? c.machine : c.vehicle);
        Gameplay g(1, c.level, "chase-camera");
        Driver d(g);
        eng::SceneObject& v = g.at(c.vehicle);
        if (c.machine) {
            g.enter(std::string(c.vehicle) + "/Hitch", c.machine);
            d.seconds(0.5);
        }
        d.drive({1}, 3);
        float steady = 0;
        for (int i = 0; i < 60; ++i) {
            d.frames(1);
            steady = std::max(
                steady, std::abs(std::remainder(cameraYawDegrees(g) - yawDegrees(v), 360.0f)));
        }
        EXPECT_LT(steady, 1.0f) << "the view sways on a straight";
        float worst = 0, turned = 0, prev = yawDegrees(v);
        d.hold({1, 1});
        for (int i = 0; i < 60 * 3; ++i) {
            d.frames(1);
            turned += std::remainder(yawDegrees(v) - prev, 360.0f);
            prev = yawDegrees(v);
            if (i >= 60)  // a second into the turn
                worst = std::max(
                    worst, std::abs(std::remainder(cameraYawDegrees(g) - yawDegrees(v), 360.0f)));
        }
        EXPECT_GT(std::abs(turned), 60.0f) << "it turned";
        EXPECT_LT(worst, 4.0f) << "the view trails the turn";
        // Straight again: the view settles on the heading within half a second.
        d.hold({1});
        d.seconds(0.5);
        EXPECT_LT(std::abs(std::remainder(cameraYawDegrees(g) - yawDegrees(v), 360.0f)), 3.0f);
    }
}

// True when the line of sight from `eye` to `p` passes through one of the shapes `o` draws
// (each taken as its box), the cue over the cab aside.
bool hiddenBy(eng::SceneObject& o, const glm::vec3& eye, const glm::vec3& p) {
    for (auto* r : o.getComponentsInChildren<eng::Renderer>(false)) {
        if (r->object().name == "Path Arrow") continue;
        for (const auto& shape : r->shapes) {
            glm::mat3 axes = glm::mat3(r->transform().worldMatrix()) *
                             glm::mat3_cast(glm::quat(glm::radians(shape.rotation)));
            glm::mat3 toBox = glm::inverse(axes);
            glm::vec3 mid = r->transform().transformPoint(shape.position);
            glm::vec3 a = toBox * (eye - mid), b = toBox * (p - mid), half = 0.5f * shape.scale;
            float t0 = 0, t1 = 1;
            for (int k = 0; k < 3 && t0 <= t1; ++k) {
                float d = b[k] - a[k];
                if (std::abs(d) < 1e-6f) {
                    if (std::abs(a[k]) > half[k]) t0 = 2;
                    continue;
                }
                float u = (-half[k] - a[k]) / d, w = (half[k] - a[k]) / d;
                t0 = std::max(t0, std::min(u, w));
                t1 = std::min(t1, std::max(u, w));
            }
            if (t0 <= t1) return true;
        }
    }
    return false;
}

// Harvesting is steered by the crop just ahead of the cutter: the chase camera sees it over
// the harvester's tall body and cab, across the cutter's width, and it is on the picture.
TEST(ChaseCamera, ShowsTheCropJustAheadOfTheHarvester) {
    Gameplay g(1, 4, "harvester-view");
    Driver d(g);
    eng::SceneObject& v = g.at("/Vehicles/Harvester");
    d.drive({1}, 2);
    d.drive({}, 1);
    eng::SceneObject& cam = g.at("/Cameras/Follow Camera");
    glm::vec3 eye = cam.transform().position();
    const eng::Transform& t = v.transform();
    float w = static_cast<float>(g.engine->ui().screenWidth());
    float h = static_cast<float>(g.engine->ui().screenHeight());
    for (float ahead : {5.0f, 8.0f, 12.0f})
        for (float side : {-2.0f, 0.0f, 2.0f}) {
            SCOPED_TRACE(testing::Message()
                         << ahead << " m past the cutter, " << side << " m aside");
            // The cutter's front edge is 4.4 m ahead of the harvester's middle; crop stands 0.5 m.
            glm::vec3 p = t.transformPoint({side, 0.0f, 4.4f + ahead});
            p.y = 0.5f;
            EXPECT_FALSE(hiddenBy(v, eye, p)) << "the harvester hides it";
            glm::vec3 local = glm::inverse(cam.transform().rotation()) * (p - eye);
            auto* c = cam.getComponent<eng::Camera>();
            float tanHalf = std::tan(glm::radians(c->fieldOfView) * 0.5f);
            ASSERT_GT(local.z, 0.1f);
            float y = (1 - local.y / (local.z * tanHalf)) * 0.5f * h;
            float x = (local.x / (local.z * tanHalf * (w / h)) + 1) * 0.5f * w;
            EXPECT_TRUE(x > 0 && x < w && y > 0.15f * h && y < h)
                << "off the picture at " << x << "," << y;
        }
}

// A slow turn turns: at a walking pace the held key reaches full lock.
TEST(TurningCircle, FullLockIsThereAtWalkingPace) {
    Gameplay g(1, 1, "walking-lock");
    Driver d(g);
    eng::SceneObject& v = g.at("/Vehicles/Tractor");
    auto* vc = v.getComponent<eng::VehicleController>();
    d.drive({0, 1}, 0.5);  // the wheel turned in at a standstill
    d.hold({1, 1});
    for (int i = 0; i < 120 && vc->speed() < 1.4f; ++i) d.frames(1);
    EXPECT_LT(vc->speed(), 2.0f);
    EXPECT_NEAR(vc->steerAngle(), vc->maxSteerAngle, 0.01f);
    // Walking pace, kept up with the brake: the tractor comes round in a tight circle.
    Circle c{};
    glm::vec3 lo = v.transform().position(), hi = lo;
    float turned = 0, prev = yawDegrees(v);
    for (int i = 0; i < 60 * 30 && turned < 360.0f; ++i) {
        d.hold(vc->speed() < 1.4f ? Keys{1, 1} : Keys{0, 1});
        d.frames(1);
        turned += std::remainder(yawDegrees(v) - prev, 360.0f);
        prev = yawDegrees(v);
        lo = glm::min(lo, v.transform().position());
        hi = glm::max(hi, v.transform().position());
        c.seconds = i / 60.0f;
    }
    c.diameter = std::max(hi.x - lo.x, hi.z - lo.z);
    EXPECT_GE(turned, 360.0f) << "comes round at a walking pace";
    EXPECT_LT(c.diameter, 9.0f);
}

TEST(Recovery, ATractorPushedAgainstTheWallGetsTheResetControlWhichPutsItOnTheRoute) {
    Gameplay g(1, 1, "reset");
    Driver d(g);
    const std::string reset = "/HUD/Reset Vehicle";
    eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
    // Nose to the south fence.
    glm::vec3 start = tractor.transform().position();
    tractor.transform().setPosition({0, start.y, -163});
    tractor.transform().setEulerAngles({0, 180, 0});
    g.frames(1);
    d.drive({1}, 2);
    EXPECT_FALSE(g.engine->ui().shown(g.at(reset))) << "not at once";
    d.drive({1}, 4);
    ASSERT_TRUE(g.engine->ui().shown(g.at(reset)));
    EXPECT_LT(tractor.transform().position().z, -165.0f) << "it did reach the wall";

    // The nearest route marker, and the way the route runs from it.
    auto& marks = g.at("/Farm/Wheat/Checkpoints").transform().children();
    ASSERT_GE(marks.size(), 2u);
    glm::vec3 at = tractor.transform().position();
    size_t best = 0;
    for (size_t i = 1; i < marks.size(); ++i)
        if (glm::distance(marks[i]->position() * glm::vec3(1, 0, 1), at * glm::vec3(1, 0, 1)) <
            glm::distance(marks[best]->position() * glm::vec3(1, 0, 1), at * glm::vec3(1, 0, 1)))
            best = i;
    glm::vec3 want = marks[best]->position();
    glm::vec3 along = best + 1 < marks.size() ? marks[best + 1]->position() - want
                                              : want - marks[best - 1]->position();
    along.y = 0;

    d.hold({});
    d.tap(reset);
    glm::vec3 now = tractor.transform().position();
    EXPECT_NEAR(now.x, want.x, 0.05f);
    EXPECT_NEAR(now.z, want.z, 0.05f);
    EXPECT_NEAR(now.y, start.y, 1e-3f) << "keeps its ride height";
    glm::vec3 f = tractor.transform().forward();
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(f.x, 0, f.z)), glm::normalize(along)), 0.999f);
    EXPECT_FALSE(g.engine->ui().shown(g.at(reset)));
    // Standing still without driving is not being stuck.
    d.seconds(5);
    EXPECT_FALSE(g.engine->ui().shown(g.at(reset)));
    EXPECT_LT(glm::length(tractor.getComponent<eng::RigidBody>()->velocity()), 0.01f);
}

TEST(Guidance, TheMarkerLeadsToTheMachineThenTheFieldWithItsDistance) {
    Gameplay g(1, 1, "guidance");
    g.frames(2);
    auto* guide = g.at("/Guidance").getComponent<GuidanceMarker>();
    eng::SceneObject& plough = g.at("/Farm/Wheat/Tools/Wheat Plough");
    ASSERT_EQ(guide->current(), &plough);
    EXPECT_TRUE(g.shown("/Guidance/Marker"));
    glm::vec3 m = g.at("/Guidance/Marker").transform().position(),
              p = plough.transform().position();
    EXPECT_NEAR(m.x, p.x, 1e-3f);
    EXPECT_NEAR(m.z, p.z, 1e-3f);
    EXPECT_GT(m.y, p.y + 4.0f) << "hangs over it";
    glm::vec3 t = g.at("/Vehicles/Tractor").transform().position();
    float metres = glm::length(glm::vec2(p.x - t.x, p.z - t.z));
    EXPECT_EQ(g.at("/HUD/Guidance Area/Distance").getComponent<eng::Text>()->text,
              std::to_string(static_cast<int>(std::lround(metres))) + " m");

    // Driving right past the machine is not hitching it. So close beside it the tractor
    // would circle it, so the marker leads round by the spot behind it, from where driving
    // on meets the hitch.
    eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
    tractor.transform().setPosition({p.x + 5, tractor.transform().position().y, p.z});
    g.frames(2);
    EXPECT_FALSE(plough.transform().isChildOf(tractor.transform()));
    EXPECT_EQ(guide->current(), &g.at("/Farm/Wheat/Tools/Wheat Plough/Approach"));

    // Hitched, the engine switch shows with its hand and a line of text, and the marker
    // moves on to the field.
    g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Plough");
    g.frames(1);
    EXPECT_TRUE(g.shown("/HUD/Engine Switch/Hand"));
    EXPECT_TRUE(g.shown("/HUD/Engine Switch/Hand/Hint"));
    EXPECT_FALSE(g.at("/HUD/Engine Switch/Hand/Hint").getComponent<eng::Text>()->text.empty());
    ASSERT_NE(guide->current(), nullptr);
    EXPECT_EQ(guide->current(), &g.at("/Farm/Wheat/Levels/Level 1 Ploughing/Field Entry"));
    Driver(g).confirm();  // Enter presses the engine switch
    EXPECT_FALSE(g.shown("/HUD/Engine Switch/Hand/Hint"));
    EXPECT_TRUE(g.shown("/HUD/Engine Switch/Switch On"));
}

// Driving close past the machine hitches it: a player who steers to it and goes by a few
// metres to one side need not back up to it.
TEST(Guidance, DrivingClosePastTheMachineHitchesIt) {
    for (float side : {-3.8f, 3.8f}) {
        Gameplay g(1, 1, "hitch-past");
        Driver d(g);
        eng::SceneObject& plough = g.at("/Farm/Wheat/Tools/Wheat Plough");
        eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
        glm::vec3 p = plough.transform().position();
        tractor.transform().setPosition({p.x + side, tractor.transform().position().y, p.z - 12});
        tractor.transform().setEulerAngles({0, 0, 0});  // north, past the machine
        d.frames(1);
        d.drive({1}, 3.5);
        EXPECT_TRUE(plough.transform().isChildOf(tractor.transform())) << "side " << side;
    }
}

// The cone over the driven vehicle's hood points where the marker hangs (on a piece of work,
// the spot on it the marker stands over); a parked vehicle shows none.
void expectConeOnTarget(Gameplay& g, const std::string& vehicle, const eng::SceneObject& target,
                        GuidanceMarker& guide) {
    for (const char* other : {"/Vehicles/Tractor", "/Vehicles/Harvester"}) {
        if (other == vehicle) continue;
        EXPECT_FALSE(
            g.at(std::string(other) + "/Path Arrow").getComponent<eng::Renderer>()->enabled())
            << other;
    }
    eng::SceneObject& cone = g.at(vehicle + "/Path Arrow");
    EXPECT_TRUE(cone.getComponent<eng::Renderer>()->enabled());
    glm::vec3 spot = guide.destination();
    glm::vec3 over = g.at("/Guidance/Marker").transform().position();
    EXPECT_LT(glm::length(glm::vec2(over.x - spot.x, over.z - spot.z)), 1e-3f) << "the marker's spot";
    glm::vec3 to = spot - cone.transform().position();
    to.y = 0;
    glm::vec3 f = cone.transform().forward();
    f.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(f), glm::normalize(to)), 0.999f) << target.path();
}

// From the first entry into the field the marker (and the cone with it) hangs over the piece
// still to do nearest to where the vehicle is heading, for every field level, and goes when
// the task is done.
TEST(Guidance, InTheFieldTheMarkerLeadsToTheNearestPieceLeft) {
    struct Case {
        int level;
        const char* machine;
        const char* area;
        const char* work;
    };
    for (const Case& c : {Case{1, "Plough", "Level 1 Ploughing", "Pieces"},
                          Case{2, "Seeder", "Level 2 Seeding", "Arrows"},
                          Case{3, "WaterTank", "Level 3 Watering", "Pieces"},
                          Case{4, nullptr, "Level 4 Harvesting", "Crops"}}) {
        SCOPED_TRACE(c.area);
        Gameplay g(1, c.level, "work-left");
        const std::string level = std::string("/Farm/Wheat/Levels/") + c.area;
        const std::string vehiclePath = c.machine ? "/Vehicles/Tractor" : "/Vehicles/Harvester";
        eng::Collider* tool = nullptr;
        if (c.machine) {
            const std::string machine = std::string("/Farm/Wheat/Tools/Wheat ") + c.machine;
            tool = &g.collider(machine);  // found before it moves onto the tractor
            g.enter("/Vehicles/Tractor/Hitch", machine);
        }
        g.gc().MachineStart();
        eng::SceneObject& vehicle = g.at(vehiclePath);
        glm::vec3 e = g.at(level + "/Field Entry").transform().position();
        vehicle.transform().setPosition({e.x, vehicle.transform().position().y, e.z});
        g.frames(2);
        auto* guide = g.at("/Guidance").getComponent<GuidanceMarker>();
        auto& pieces = g.at(level + "/" + c.work).transform().children();
        auto left = [&] {
            std::vector<eng::SceneObject*> out;
            for (auto* p : pieces) {
                auto* counter = p->object().getComponent<FieldCounter>();
                bool pickup = p->object().tag == "Arrow" || p->object().tag == "Crop";
                if (p->object().activeInHierarchy() && (counter ? !counter->isDone() : pickup))
                    out.push_back(&p->object());
            }
            return out;
        };
        auto expectNearest = [&] {
            ASSERT_NE(guide->current(), nullptr);
            auto todo = left();
            ASSERT_NE(std::find(todo.begin(), todo.end(), guide->current()), todo.end());
            EXPECT_TRUE(g.shown("/Guidance/Marker"));
            glm::vec3 f = vehicle.transform().forward();
            glm::vec3 ahead = vehicle.transform().position() +
                              glm::normalize(glm::vec3(f.x, 0, f.z)) * guide->lookAhead;
            auto flat = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
            float nearest = 1e9f;
            for (auto* p : todo)
                nearest =
                    std::min(nearest, glm::distance(flat(p->transform().position()), flat(ahead)));
            EXPECT_NEAR(glm::distance(flat(guide->current()->transform().position()), flat(ahead)),
                        nearest, 1e-3f);
            expectConeOnTarget(g, vehiclePath, *guide->current(), *guide);
        };
        expectNearest();
        if (!tool) continue;  // the harvester's cutting is its own test's

        // Work from the far end, leaving the ones nearest to the entry.
        auto* counter = c.level == 2 ? tool->object().getComponent<FieldCounter>()
                                     : pieces.front()->object().getComponent<FieldCounter>();
        ASSERT_NE(counter, nullptr);
        auto work = [&](eng::SceneObject& piece) {
            if (c.level == 2) {
                eng::lifecycleOf(*g.engine).deliverTrigger(
                    tool->object(), *piece.getComponent<eng::Collider>(), true);
            } else {
                eng::lifecycleOf(*g.engine).deliverTrigger(piece, *tool, true);
                eng::lifecycleOf(*g.engine).deliverTrigger(piece, *tool, false);
            }
        };
        const int total = static_cast<int>(counter->total());
        auto todo = left();
        for (int i = 0; i + 1 < total; ++i) work(*todo[todo.size() - 1 - i]);
        g.frames(1);
        expectNearest();
        work(*left().front());
        g.frames(1);
        EXPECT_EQ(guide->current(), nullptr) << "the task is done";
        EXPECT_FALSE(g.shown("/Guidance/Marker"));
    }
}

struct Approach {
    int mode;
    const char* place;
    glm::vec3 shortOf, there;  // the vehicle, in the place's own frame
};

class Arrival : public ::testing::TestWithParam<Approach> {};

// The marker stays over a place until the vehicle is really there: short of a field's edge
// or of a chore's trigger it still leads; anywhere on the field's near edge, or at the
// trigger, it is done.
TEST_P(Arrival, TheMarkerStaysUntilTheVehicleIsThere) {
    const Approach& c = GetParam();
    Gameplay g(c.mode, 1, "arrival");
    if (c.mode == 1) g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Plough");
    g.frames(2);
    auto* guide = g.at("/Guidance").getComponent<GuidanceMarker>();
    eng::SceneObject& place = g.at(c.place);
    ASSERT_EQ(guide->current(), &place);
    eng::SceneObject& vehicle = g.at("/Vehicles/Tractor");
    auto putAt = [&](glm::vec3 local) {
        glm::vec3 w = place.transform().position() + place.transform().rotation() * local;
        vehicle.transform().setPosition({w.x, vehicle.transform().position().y, w.z});
        g.frames(2);
    };
    putAt(c.shortOf);
    EXPECT_EQ(guide->current(), &place) << "still short of it";
    EXPECT_TRUE(g.shown("/Guidance/Marker"));
    putAt(c.there);
    EXPECT_NE(guide->current(), &place);
}

INSTANTIATE_TEST_SUITE_P(
    , Arrival,
    ::testing::Values(
        Approach{1, "/Farm/Wheat/Levels/Level 1 Ploughing/Field Entry", {0, 0, -15}, {18, 0, 3}},
        Approach{2, "/Farm/Milking/Milking Spot", {0, 0, -14}, {0, 0, -5}}),
    [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

// Wherever the target lies, in view or off to a side or behind, near or far, the distance
// label covers no control or badge of the HUD.
TEST(Guidance, TheDistanceLabelCoversNoControlOrBadge) {
    Gameplay g(1, 2, "label-clear");  // level 2: the rank badge shows
    Driver d(g);
    d.seconds(0.5);
    auto* guide = g.at("/Guidance").getComponent<GuidanceMarker>();
    ASSERT_NE(guide->current(), nullptr);
    glm::vec3 target = guide->current()->transform().position();
    eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
    auto& ui = g.engine->ui();
    std::vector<eng::SceneObject*> widgets;
    g.engine->activeScene()->forEach([&](eng::SceneObject& o) {
        bool badge =
            o.name == "No Ads Badge" || o.name == "HUD Badge" || o.name == "Progress Circle";
        if ((badge || o.getComponent<eng::Button>()) &&
            o.transform().isChildOf(g.at("/HUD").transform()))
            widgets.push_back(&o);
    });
    eng::SceneObject& label = g.at("/HUD/Guidance Area/Distance");
    int placed = 0;
    for (float metres : {10.0f, 45.0f})
        for (float bearing : {-100.0f, -45.0f, -15.0f, 0.0f, 15.0f, 45.0f, 100.0f, 180.0f}) {
            // The tractor faces north; the target lies `bearing` degrees off its nose.
            float b = glm::radians(bearing);
            glm::vec3 at = target - metres * glm::vec3(std::sin(b), 0, std::cos(b));
            tractor.transform().setPosition({at.x, tractor.transform().position().y, at.z});
            tractor.transform().setEulerAngles({0, 0, 0});
            d.seconds(1.5);  // the camera settles behind
            if (!ui.shown(label)) continue;
            ++placed;
            auto l = ui.screenRect(label);
            ASSERT_TRUE(l);
            EXPECT_GE(l->x, 0.0f);
            EXPECT_GE(l->y, 50.0f) << "below the ad banner at the top";
            EXPECT_LE(l->x + l->w, static_cast<float>(ui.screenWidth()));
            EXPECT_LE(l->y + l->h, static_cast<float>(ui.screenHeight()));
            for (eng::SceneObject* w : widgets) {
                if (!ui.shown(*w)) continue;
                auto r = ui.screenRect(*w);
                bool overlap = r && l->x < r->x + r->w && r->x < l->x + l->w &&
                               l->y < r->y + r->h && r->y < l->y + l->h;
                EXPECT_FALSE(overlap) << "at " << metres << " m, bearing " << bearing
                                      << ": the label covers " << w->path();
            }
            // Off screen to a side, it keeps to that side's edge (beside the machine when a
            // part of it shows there).
            if (std::abs(bearing) == 100.0f) {
                float cx = l->x + l->w / 2, w = static_cast<float>(ui.screenWidth());
                if (bearing > 0)
                    EXPECT_GT(cx, 0.8f * w) << metres << " m to the right";
                else
                    EXPECT_LT(cx, 0.2f * w) << metres << " m to the left";
            }
        }
    EXPECT_GE(placed, 12);
}

// The pick-up has a trigger volume like a machine, but it is a place: coming close reaches
// it, and the sale spot takes over once the load is on the trolley.
TEST(Guidance, InTheSellingLevelTheMarkerLeadsToThePickUpThenToTheSale) {
    for (auto [mode, crop] : {std::pair{1, "Wheat"}, std::pair{9, "Cotton"}}) {
        Gameplay g(mode, 5, "guidance-sale");
        g.frames(2);
        auto* guide = g.at("/Guidance").getComponent<GuidanceMarker>();
        const std::string pick = std::string("/Farm/") + crop + "/Levels/Level 5 Selling/Pick Up";
        ASSERT_EQ(guide->current(), &g.at(pick)) << crop;
        eng::SceneObject& trolley = g.at("/Vehicles/Trolley Tractor");
        glm::vec3 p = g.at(pick).transform().position();
        trolley.transform().setPosition({p.x, trolley.transform().position().y, p.z});
        g.frames(2);
        EXPECT_EQ(guide->current(), nullptr) << "nothing to point at while loading";
        g.enter(pick, "/Vehicles/Trolley Tractor");
        g.seconds(12);
        const std::string sale =
            std::string("/Markers/Selling Waypoints/Selling Waypoints ") + crop + "/Sale Spot";
        ASSERT_EQ(guide->current(), &g.at(sale)) << crop;
        EXPECT_TRUE(g.shown("/Guidance/Marker"));
    }
}

TEST(Controls, TheBackKeyPausesAndResumes) {
    Gameplay g(1, 1, "back");
    Driver d(g);
    d.back();
    EXPECT_TRUE(g.shown("/Panels/Pause Panel"));
    d.back();
    EXPECT_FALSE(g.shown("/Panels/Pause Panel"));
    EXPECT_TRUE(g.shown("/HUD/Pause Button"));
}

// The interstitial after the objective: the keys drive nothing under it and press nothing
// of the game; the confirm key and Esc close it instead, and neither reaches the game.
TEST(Controls, UnderAnAdCardTheKeysDriveNothingAndCloseTheCard) {
    Gameplay g(1, 1, "ad-keys");
    Driver d(g);
    auto& ads = *g.engine->service<eng::AdsSdk>();
    d.seconds(1);  // the ads load
    eng::SceneObject& tractor = g.at("/Vehicles/Tractor");
    g.enter("/Vehicles/Tractor/Hitch", "/Farm/Wheat/Tools/Wheat Plough");
    g.enter("/Farm/Wheat/Field Trigger", "/Vehicles/Tractor");
    ASSERT_TRUE(g.shown("/Panels/Field Panel/OK"));
    d.confirm();
    ASSERT_TRUE(g.runUntil([&] { return ads.fullScreenAdShowing(); }, 3));
    glm::vec3 at = tractor.transform().position();
    d.drive({1, 1}, 3);  // throttle and steering held through the card
    EXPECT_LT(glm::distance(tractor.transform().position(), at), 0.01f);
    ASSERT_TRUE(g.shown("/HUD/Engine Switch/Hand/Hint")) << "the switch waits below the card";

    d.hold({});
    d.confirm();
    EXPECT_FALSE(ads.fullScreenAdShowing());
    EXPECT_TRUE(g.shown("/HUD/Engine Switch/Hand/Hint")) << "the press closed the card only";
    EXPECT_FALSE(g.shown("/HUD/Engine Switch/Switch On"));
    d.confirm();
    EXPECT_TRUE(g.shown("/HUD/Engine Switch/Switch On"));
    d.drive({1}, 1);
    EXPECT_GT(glm::distance(tractor.transform().position(), at), 1.0f) << "it drives again";

    d.hold({});
    ASSERT_TRUE(g.runUntil([&] { return AdsIdzcalling::instance->interstitialAd(); }, 3));
    AdsIdzcalling::instance->ShowInterstitialAd();
    d.frames(1);
    ASSERT_TRUE(ads.fullScreenAdShowing());
    d.back();
    EXPECT_FALSE(ads.fullScreenAdShowing());
    EXPECT_FALSE(g.shown("/Panels/Pause Panel")) << "Esc closed the card, not the game";
}

TEST(Controls, RestartReloadsTheLevel) {
    Gameplay g(1, 1, "restart");
    Driver d(g);
    d.drive({1}, 2);
    auto* before = &g.gc();
    d.hold({});
    d.tap("/HUD/Pause Button");
    d.tap("/Panels/Pause Panel/Restart");
    ASSERT_TRUE(g.runUntil([&] { return GameController::instance && &g.gc() != before; }, 10));
    g.frames(2);
    EXPECT_EQ(g.sceneName(), LevelManager::gameplay);
    EXPECT_TRUE(g.shown("/Farm/Wheat/Levels/Level 1 Ploughing"));
    EXPECT_TRUE(g.shown("/HUD/Controls"));
    EXPECT_FALSE(g.shown("/Panels/Pause Panel"));
    glm::vec3 t = g.at("/Vehicles/Tractor").transform().position();
    EXPECT_NEAR(t.x, 0.0f, 0.01f);
    EXPECT_NEAR(t.z, 0.0f, 0.01f) << "back at the start";
}

TEST(Controls, TheOpenColourPaletteCoversNoControl) {
    Gameplay g(3, 1, "palette");  // Wheat has no colour choice; Rice has
    Driver d(g);
    d.tap("/HUD/Color Switch");
    ASSERT_TRUE(g.shown("/HUD/Color Switch Panel"));
    auto& ui = g.engine->ui();
    int checked = 0;
    std::vector<eng::SceneObject*> controls;
    g.engine->activeScene()->forEach([&](eng::SceneObject& o) {
        if (o.getComponent<eng::Button>() && ui.shown(o) &&
            !o.transform().isChildOf(g.at("/HUD/Color Switch Panel").transform()) &&
            o.transform().isChildOf(g.at("/HUD").transform()))
            controls.push_back(&o);
    });
    for (eng::SceneObject* o : controls) {
        auto r = ui.screenRect(*o);
        ASSERT_TRUE(r);
        eng::SceneObject* hit = ui.hitObject(r->x + r->w / 2, r->y + r->h / 2);
        EXPECT_TRUE(hit == o || (hit && hit->transform().isChildOf(o->transform())))
            << o->path() << " is covered by " << (hit ? hit->path() : "nothing");
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

}  // namespace
}  // namespace fd
