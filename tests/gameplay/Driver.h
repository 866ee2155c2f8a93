#pragma once
// A player's hands on the keys of the real gameplay scene, frame by frame.
#include <cmath>

#include "GameplayFixture.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/UiSystem.h"

namespace fd::test {

struct Keys {
    float throttle = 0, steer = 0, brake = 0;
};

// Holds keys the way a player does: the backend takes its input afresh every frame.
struct Driver {
    explicit Driver(Gameplay& game) : g(game) {}
    Gameplay& g;
    Keys keys;
    void hold(Keys k) { keys = k; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            auto& in = g.backend->pendingInput();
            in.throttle = keys.throttle;
            in.steer = keys.steer;
            in.brake = keys.brake;
            g.frames(1);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    void drive(Keys k, double s) {
        hold(k);
        seconds(s);
    }
    void tap(const std::string& path) {
        auto r = g.engine->ui().screenRect(g.at(path));
        ASSERT_TRUE(r && g.engine->ui().shown(g.at(path))) << path;
        float x = r->x + r->w / 2, y = r->y + r->h / 2;
        g.backend->queue({eng::PointerEvent::Type::Down, 1, x, y});
        g.backend->queue({eng::PointerEvent::Type::Up, 1, x, y});
        frames(1);
    }
    void back() {
        g.backend->pendingInput().back = true;
        frames(1);
    }
    void confirm() {
        g.backend->pendingInput().confirm = true;
        frames(1);
    }
    // A frame of play with `k` held: what comes up on the way (the objective, its ad card)
    // is closed with the confirm key instead, as a player does.
    void play(Keys k) {
        auto* ads = g.engine->service<eng::AdsSdk>();
        if ((ads && ads->fullScreenAdShowing()) ||
            g.engine->ui().shown(g.at("/Panels/Field Panel/OK"))) {
            hold({});
            confirm();
            return;
        }
        hold(k);
        frames(1);
    }
};

inline float yawDegrees(eng::SceneObject& o) {
    glm::vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace fd::test
