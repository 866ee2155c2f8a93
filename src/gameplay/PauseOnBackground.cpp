#include "gameplay/PauseOnBackground.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace fd {

void PauseOnBackground::onEnable() {
    subscription_ = engine().appLifecycle().subscribe([this](bool background) {
        if (background) engine().guarded(*this, "toBackground", [this] { toBackground(); });
    });
}

void PauseOnBackground::onDisable() {
    subscription_.reset();
}

void PauseOnBackground::toBackground() {
    // A hidden pause button means there is nothing to pause: a panel is up, the level is
    // over or loading.
    if (!pauseButton || !engine().ui().shown(*pauseButton)) return;
    if (pausePanel && pausePanel->activeInHierarchy()) return;
    auto* button = pauseButton->getComponent<eng::Button>();
    if (!button) return;
    button->pointerClick({});
    if (pausePanel && pausePanel->activeInHierarchy())
        engine().log().debug("Paused for the background: {} is open.", pausePanel->path());
}

}  // namespace fd
