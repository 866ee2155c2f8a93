/*
 * Sets the accepted flag before asking for the splash screen, and writes the record out on
 * disable; both skip a missing record.
 */
#include "frontend/PrivacyPolicy.h"

#include "model/SaveGameData.h"
#include "platform/Engine.h"

namespace fd {

void PrivacyPolicy::LoadScene() {
    if (SaveGameData::instance) SaveGameData::instance->gameData.termsAccepted = true;
    engine().scenes().loadScene("SplashScreen");
}

void PrivacyPolicy::onDisable() {
    if (SaveGameData::instance) SaveGameData::BinarySaveData(SaveGameData::instance->gameData);
}

}  // namespace fd
