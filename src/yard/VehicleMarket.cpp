/*
 * Opens the offer when something enters a shop's volume, and lights the list entry whose mode is
 * being played.
 */
#include "yard/VehicleMarket.h"

#include "model/LevelManager.h"
#include "platform/SceneObject.h"
#include "platform/Shown.h"
#include "platform/ui/Button.h"
#include "platform/ui/ShineEffect.h"
#include "yard/BeforeFarming.h"

namespace fd {

void VehicleMarket::onTriggerEnter(eng::Collider&) {
    if (beforeFarming) beforeFarming->ShopUI();
    object().setActive(false);
}

void FarmerMarket::onFirstFrame() {
    // Without a level manager, or for another mode, the entry stays as the scene set it.
    if (!LevelManager::instance || LevelManager::instance->mode != mode) return;
    setShown(glow, true);
    setShown(deactiveState, false);
    if (auto* s = object().getComponent<eng::ShineEffect>()) s->setEnabled(true);
    if (auto* b = object().getComponent<eng::Button>()) b->interactable = true;
}

}  // namespace fd
