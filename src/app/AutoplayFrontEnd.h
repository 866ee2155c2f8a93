#pragma once
// The autoplay bot's way through the main menu and the yard, as a player takes it: start, the
// mode the menu selected, SELECT and PLAY; in the yard OK, the walk to the shop the guidance
// marker shows (with the on-screen joystick), and OK on the offer. It touches only widgets
// that are shown, through the same pointer path as the mouse. Panels that a stray tap opened
// (rating, more games, the yard's pause) are closed before it goes on.
#include <string>

#include "app/BotScreen.h"
#include "platform/Engine.h"

namespace fd {

class ChaosPlan;

class AutoplayFrontEnd {
  public:
    AutoplayFrontEnd(eng::Engine& engine, BotScreen& screen) : engine_(engine), screen_(screen) {}

    // With a plan, the menu's objective is now and then closed and opened again.
    void setChaos(ChaosPlan* plan) { chaos_ = plan; }
    // A scene took over: what the bot knew of the last one is gone.
    void newScene(eng::Scene* scene);
    // Plays one frame of the menu or the yard; false when `scene` is neither.
    bool drive(eng::Scene& scene);
    const std::string& status() const { return status_; }
    // How far along the menu or the yard the bot is: rises as it gets on.
    long long headway() const { return headway_; }

  private:
    void menu();
    void yard();
    bool closePopups();
    void walk(const eng::SceneObject& farmer, const glm::vec3& target);
    void releaseStick();
    void say(const char* what, long long headway);

    eng::Engine& engine_;
    BotScreen& screen_;
    ChaosPlan* chaos_ = nullptr;
    eng::Scene* scene_ = nullptr;
    bool modeTapped_ = false;
    bool stickHeld_ = false;
    bool objectiveDecided_ = false, closeObjective_ = false;
    long long headway_ = 0;
    std::string status_;
};

}  // namespace fd
