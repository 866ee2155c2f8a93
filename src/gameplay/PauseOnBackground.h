#pragma once
// Pauses the scene when the app goes to the background, the way the player would: it presses
// the scene's pause button, if that button is on screen and the pause panel is not open
// already. The player resumes from the pause panel on return. Any scene with a pause button
// and a pause panel can carry it (gameplay, the yard).
// With `backKey`, Esc pauses by the same rule when the pause button is shown but covered (the
// loading screen after the objective): a press there would otherwise be lost while the farm
// runs on. Where the pause button is hidden (the level is over) Esc does nothing.
#include "platform/AppLifecycle.h"
#include "platform/Component.h"

namespace fd {

class PauseOnBackground : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> pauseButton;  // with a Button
    eng::Ref<eng::SceneObject> pausePanel;
    bool backKey = false;

    void fields(eng::FieldVisitor& v) override {
        v.field("pauseButton", pauseButton);
        v.field("pausePanel", pausePanel);
        v.field("backKey", backKey);
    }

  protected:
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

  private:
    void toBackground();
    // Presses the pause button when it is shown and the panel is not open; whether it did.
    bool pause();
    eng::AppLifecycle::Subscription subscription_;
};

}  // namespace fd
