// The menu's extras: music volume, the rating panel, more games and quitting.
#include "frontend/MainMenu.h"
#include "model/SaveGameData.h"
#include "platform/Engine.h"
#include "platform/Shown.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "settings/SoundManager.h"

namespace fd {

// Closes one layer for each back press: the rating panel first, then more games, then the level
// canvas, which goes through OnClickCloseButton. With none of them open the press does nothing.
void MainMenu::onFrame() {
    if (!engine().input().back) return;
    if (loadingPanel && loadingPanel->activeInHierarchy()) return;  // already on its way out
    if (rateUsPanel && rateUsPanel->activeInHierarchy())
        rateUsPanel->setActive(false);
    else if (moreGames && moreGames->activeInHierarchy())
        moreGames->setActive(false);
    else if (canvasLevels && canvasLevels->enabled())
        OnClickCloseButton();
}

// The value goes to the sound manager and into the record in memory; nothing is written to disk
// here.
void MainMenu::MusicVolume() {
    if (!musicSlider) return;
    float v = musicSlider->value();
    if (soundManager) soundManager->SetMusicVolume(v);
    if (SaveGameData::instance) SaveGameData::instance->gameData.musicVolume = v;
}

// Opens with no star lit and the feedback button up, the same buttons StarClicked gives for a low
// rating.
void MainMenu::OnClickRateUsButton() {
    setShown(rateUsPanel, true);
    setShown(feedbackDialogue, false);
    setShown(rateUsButton, false);
    setShown(feedbackButton, true);
    for (auto& s : activeStars) setShown(s, false);
    if (soundManager) soundManager->ButtonClickSound();
}

// Stars count from 1 but the list from 0: a click on 4 lights entries 0 to 3 and offers rating, a
// click on 3 lights 0 to 2 and offers feedback.
void MainMenu::StarClicked(int starNumber) {
    for (size_t k = 0; k < activeStars.size(); ++k) {
        if (!activeStars[k]) continue;
        // Off first, so a lower choice clears the stars a higher one had lit.
        activeStars[k]->setActive(false);
        if (static_cast<int>(k) < starNumber) activeStars[k]->setActive(true);
    }
    bool good = starNumber > 3;
    setShown(rateUsButton, good);
    setShown(feedbackButton, !good);
}

void MainMenu::QuitGame() {
    engine().platform().quit();
}

void MainMenu::ShowMessage() {
    setShown(moreGames, true);
}

void MainMenu::OpenLink(const std::string& link) {
    engine().log().debug("menu: no link is opened ({})", link);
}

void MainMenu::SendEmail() {}

void MainMenu::ShowBanner() {}

}  // namespace fd
