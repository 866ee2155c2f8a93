#pragma once
// Pauses the scene when the app goes to the background, the way the player would: it presses
// the scene's pause button, if that button is on screen and the pause panel is not open
// already. The player resumes from the pause panel on return. Any scene with a pause button
// and a pause panel can carry it (gameplay, the yard).
#include "platform/AppLifecycle.h"
#include "platform/Component.h"

namespace fd {

class PauseOnBackground : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> pauseButton;  // with a Button
    eng::Ref<eng::SceneObject> pausePanel;

    void fields(eng::FieldVisitor& v) override {
        v.field("pauseButton", pauseButton);
        v.field("pausePanel", pausePanel);
    }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void toBackground();
    eng::AppLifecycle::Subscription subscription_;
};

}  // namespace fd
