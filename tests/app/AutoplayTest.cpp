// The autoplay bot in the real gameplay scene, where its own route lets it down: a route
// that ends before the work does (a detour or a reset left pieces behind it) and a route
// point inside the vehicle's turning circle.
#include <glm/geometric.hpp>

#include "../gameplay/GameplayFixture.h"
#include "app/Autoplay.h"
#include "app/AutoplayRoute.h"

namespace fd {
namespace {

using test::Gameplay;

AutoplayRoute& routeOf(Gameplay& g, int mode, int level) {
    AutoplayRoute* found = nullptr;
    g.engine->activeScene()->forEach([&](eng::SceneObject& o) {
        if (auto* r = o.getComponent<AutoplayRoute>();
            r && r->mode == mode && r->level == level && r->leg == 0)
            found = r;
    });
    if (!found) throw std::runtime_error("no route");
    return *found;
}

// Frames with the bot at the controls until `done`, at most `seconds` of game time.
bool botUntil(Gameplay& g, Autoplay& bot, const std::function<bool()>& done, double seconds) {
    double end = g.engine->time().time() + seconds;
    while (g.engine->time().time() < end) {
        bot.beforeFrame();
        g.engine->runFrame();
        if (done()) return true;
    }
    return false;
}

TEST(Autoplay, ARouteThatEndsBeforeTheWorkFollowsTheMarkerToWhatIsLeft) {
    Gameplay g(1, 1, "bot-marker");
    // To the plough, into the field and one row up and back: most of the field is left.
    auto& route = routeOf(g, 1, 1);
    ASSERT_GT(route.points.size(), 6u);
    route.points.resize(6);
    Autoplay bot(*g.engine);
    EXPECT_TRUE(botUntil(g, bot, [&] { return g.gc().levelCompletedRan(); }, 1200))
        << "the bot stopped at: " << bot.status();
}

// Where a detour came back beside a route point: the way on points back for half a metre and
// then along the rows, and the bot, off to the side and past the point, aims at a spot inside
// its turning circle.
TEST(Autoplay, APointInsideTheTurningCircleIsReachedByBackingUp) {
    Gameplay g(1, 3, "bot-orbit");
    auto& route = routeOf(g, 1, 3);
    const glm::vec3 a{-90, 0, 14}, b{-90, 0, 13.5f}, c{-90, 0, 30};
    route.points = {a, b, c, {-90, 0, 110}};
    Autoplay bot(*g.engine);
    auto& tractor = g.at("/Vehicles/Tractor").transform();
    ASSERT_TRUE(botUntil(g, bot, [&] { return bot.status() == "driving"; }, 30));
    // Close to the first point, far enough from the second: on the short way back.
    auto place = [&](glm::vec3 at, float headingDegrees) {
        tractor.setPosition({at.x, tractor.position().y, at.z});
        tractor.setRotation(glm::quat(glm::vec3(0, glm::radians(headingDegrees), 0)));
    };
    place({-90, 0, 16.9f}, 0);
    botUntil(g, bot, [] { return false; }, 1.0 / 60);
    place({-86.7f, 0, 21.3f}, 43);
    auto past = [&] {
        glm::vec3 at = tractor.position();
        return glm::distance(glm::vec2(at.x, at.z), glm::vec2(b.x, b.z)) < 3.0f || at.z > 40;
    };
    EXPECT_TRUE(botUntil(g, bot, past, 60)) << "the bot is at: " << bot.status();
}

}  // namespace
}  // namespace fd
