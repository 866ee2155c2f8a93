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

void PauseOnBackground::onFrame() {
    // A back press a shown button took (the pause button itself, RESUME, an ad's close) is
    // spent before this runs; what is left found the pause button covered.
    if (backKey && engine().input().back && pause())
        engine().log().debug("Paused by the back key: {} is open.", pausePanel->path());
}

void PauseOnBackground::toBackground() {
    if (pause()) engine().log().debug("Paused for the background: {} is open.", pausePanel->path());
}

bool PauseOnBackground::pause() {
    // A hidden pause button means there is nothing to pause: the level is over or leaving.
    if (!pauseButton || !engine().ui().shown(*pauseButton)) return false;
    if (pausePanel && pausePanel->activeInHierarchy()) return false;
    auto* button = pauseButton->getComponent<eng::Button>();
    if (!button || !button->acceptsPointer()) return false;
    button->pointerClick({});
    return pausePanel && pausePanel->activeInHierarchy();
}

}  // namespace fd
