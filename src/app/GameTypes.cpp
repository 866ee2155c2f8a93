#include "app/GameTypes.h"

#include "frontend/LoadingBarScreen.h"
#include "frontend/PrivacyPolicy.h"
#include "model/LevelManager.h"
#include "model/SaveGameData.h"
#include "monetisation/AnalyticsInitialization.h"
#include "platform/TypeRegistry.h"
#include "settings/GraphicSettings.h"
#include "settings/SoundManager.h"

namespace fd {

void registerGameTypes(eng::TypeRegistry& t) {
    t.add<LevelManager>("LevelManager");
    t.add<SaveGameData>("SaveGameData");
    t.add<sceneload>("sceneload");
    t.add<PrivacyPolicy>("PrivacyPolicy");
    t.add<SplashScreen>("SplashScreen");
    t.add<SoundManager>("SoundManager");
    t.add<GraphicSettings>("GraphicSettings");
    t.add<AnalyticsInitialization>("AnalyticsInitialization");
}

}  // namespace fd
