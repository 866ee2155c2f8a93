#pragma once
// A start-up screen whose loading bar fills over totalTime seconds; LoadScene moves on to the
// next scene, but only once the bar is exactly full.
#include <string>

#include "platform/Component.h"

namespace eng {
class Slider;
}

namespace fd {

class LoadingBarScreen : public eng::Component {
  public:
    eng::Ref<eng::Slider> loadingBar;
    float totalTime = 1.0f;  // seconds, > 0

    void LoadScene();
    float loadingValue() const { return loadingValue_; }
    void fields(eng::FieldVisitor& v) override;

  protected:
    explicit LoadingBarScreen(std::string next) : next_(std::move(next)) {}
    void onFrame() override;

  private:
    std::string next_;
    float loadingValue_ = 0;
};

// The launch scene's bar; goes on to "Splash".
class sceneload : public LoadingBarScreen {
  public:
    sceneload() : LoadingBarScreen("Splash") {}
    static void describe(eng::TypeBuilder<sceneload>& b) {
        b.op("LoadScene", &sceneload::LoadScene);
    }
};

// The splash bar; goes on to the main menu.
class SplashScreen : public LoadingBarScreen {
  public:
    SplashScreen();
    static void describe(eng::TypeBuilder<SplashScreen>& b) {
        b.op("LoadScene", &SplashScreen::LoadScene);
    }
};

}  // namespace fd
