#pragma once
// A headless engine with the local ads SDK, and touches that reach the ad widgets through
// the backend exactly as a player's do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineHarness.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/UiSystem.h"

namespace adstest {

namespace fs = std::filesystem;

class AdsTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        load("empty");
    }

    // The SDK of the current engine, added on first use as the game adds it.
    eng::AdsSdk& ads() {
        if (auto* a = engine().service<eng::AdsSdk>()) return *a;
        return engine().addService<eng::AdsSdk>(engine());
    }

    // Down and up at the centre of the object's screen rect, then one frame.
    void tap(eng::SceneObject& o) {
        auto r = engine().ui().screenRect(o);
        ASSERT_TRUE(r) << o.path() << " has no screen rect";
        tapAt(r->x + r->w / 2, r->y + r->h / 2);
    }
    void tapAt(float x, float y) {
        backend().queue({eng::PointerEvent::Type::Down, 0, x, y});
        backend().queue({eng::PointerEvent::Type::Up, 0, x, y});
        frames(1);
    }
    // Presses the close button of the card on screen.
    void closeCard() {
        eng::SceneObject* close = ads().closeButton();
        ASSERT_NE(close, nullptr) << "no card on screen";
        ASSERT_TRUE(engine().ui().shown(*close)) << "the close button is not shown yet";
        tap(*close);
    }
    void runSeconds(double s) {
        double end = engine().time().unscaledTime() + s;
        while (engine().time().unscaledTime() < end - 1e-9) frames(1);
    }
    std::vector<std::string> debugs() { return log().debugs(); }
    std::vector<std::string> errors() { return log().errors(); }
};

}  // namespace adstest
