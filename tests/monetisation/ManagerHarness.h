#pragma once
// The ad manager against the scripted ads SDK, as the ad tests drive it: its type registered as
// the game registers it, a manager with a unit for every ad, and what it logged.
#include <spdlog/common.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../platform/sdk/AdsHarness.h"
#include "monetisation/AdsIdzcalling.h"
#include "platform/SceneObject.h"

namespace adstest {

using Lines = std::vector<std::string>;

inline const std::string kNoFill = R"({"Code":3,"Domain":"eng.ads","Message":"No fill."})";

class ManagerTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        engine().types().add<fd::AdsIdzcalling>(
            "AdsIdzcalling", [this] { return std::make_unique<fd::AdsIdzcalling>(ads()); });
        ads().useScript(eng::AdsScript{});
    }

    // A manager on `o` with a unit for every ad, before its first frame.
    fd::AdsIdzcalling& addManagerTo(eng::SceneObject& o) {
        auto& m = o.addComponent<fd::AdsIdzcalling>();
        m.BannerAdId = "unit/banner";
        m.InterstitialAdId = "unit/inter";
        m.RewardedAdId = "unit/rewarded";
        m.Appopen1Id = "unit/open1";
        m.Appopen2Id = "unit/open2";
        m.Appopen3Id = "unit/open3";
        return m;
    }
    eng::AdsScript& script() { return *ads().script(); }

    // Debug lines as they are, error lines marked.
    Lines lines() {
        Lines out;
        for (const eng::LogLine& l : log().lines()) {
            if (l.level == spdlog::level::debug) out.push_back(l.text);
            if (l.level == spdlog::level::err) out.push_back("ERROR " + l.text);
        }
        return out;
    }
    eng::SceneObject& cardPanel() {
        eng::SceneObject* card = ads().fullScreenCard();
        if (!card) throw std::runtime_error("no card on screen");
        return card->transform().find("Panel")->object();
    }
};

}  // namespace adstest
