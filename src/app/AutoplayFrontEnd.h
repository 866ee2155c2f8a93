#pragma once
// The autoplay bot's way through the main menu and the yard, as a player takes it: start, the
// mode the menu selected, SELECT and PLAY; in the yard OK, the walk to the shop the guidance
// marker shows (with the on-screen joystick), and OK on the offer. It touches only widgets
// that are shown, through the same pointer path as the mouse.
#include <string>

#include "platform/Engine.h"

namespace fd {

class AutoplayFrontEnd {
  public:
    explicit AutoplayFrontEnd(eng::Engine& engine) : engine_(engine) {}

    // Plays one frame of the menu or the yard; false when `scene` is neither.
    bool drive(eng::Scene& scene);
    const std::string& status() const { return status_; }

  private:
    void menu();
    void yard();
    void walk(const eng::SceneObject& farmer, const glm::vec3& target);
    void releaseStick();
    eng::SceneObject* find(const char* path) const;
    bool shown(const char* path) const;
    bool settled(const eng::SceneObject& o) const;  // not sliding in
    bool tap(const char* path);
    bool tapObject(const eng::SceneObject& o);
    void say(const char* what);

    eng::Engine& engine_;
    eng::Scene* scene_ = nullptr;
    double nextTapAt_ = 0;
    bool modeTapped_ = false;
    bool stickHeld_ = false;
    std::string status_;
};

}  // namespace fd
