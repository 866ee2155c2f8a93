/*
 * Advances a timer each frame, shows it as a fraction on the bar, and lets LoadScene through once
 * that fraction is 1.
 */
#include "frontend/LoadingBarScreen.h"

#include "model/LevelManager.h"
#include "platform/Engine.h"
#include "platform/ui/Slider.h"

namespace fd {

void LoadingBarScreen::fields(eng::FieldVisitor& v) {
    v.field("laodingBar", loadingBar);
    v.field("totalTime", totalTime);
}

void LoadingBarScreen::onFrame() {
    float t = loadingValue_ + engine().time().deltaTime();
    // Capped so the last frame cannot overshoot: with totalTime 1, 0.99 + 0.016 becomes 1, not
    // 1.006.
    loadingValue_ = t >= totalTime ? totalTime : t;
    // totalTime / totalTime is exactly 1, so a full bar compares equal to 1 below.
    if (loadingBar) loadingBar->setValue(loadingValue_ / totalTime);
}

void LoadingBarScreen::LoadScene() {
    // A call before the bar is full is dropped, not remembered; the caller has to call again.
    if (loadingBar && loadingBar->value() == 1.0f) engine().scenes().loadSceneAsync(next_);
}

SplashScreen::SplashScreen() : LoadingBarScreen(LevelManager::mainmenu) {}

}  // namespace fd
