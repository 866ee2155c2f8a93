/*
 * Holds the common ending of the tractor's field tasks, which stops the work through the
 * GameController and then schedules the view from above on the calling counter.
 */
#include "fieldwork/FieldTask.h"

#include "gameplay/CamManagement.h"
#include "gameplay/GameController.h"
#include "gameplay/TractorController.h"
#include "platform/SceneObject.h"

namespace fd {

void FieldCounterRefs::fields(eng::FieldVisitor& v) {
    v.field("camManagement", camManagement);
    v.field("tractorController", tractorController);
}

void completeTractorTask(eng::Component& self, const FieldCounterRefs& refs, bool ploughing,
                         bool farmerState) {
    auto* gc = GameController::instance.get();
    // Without a game controller nothing is ended and the UpperCam call is not scheduled either.
    if (!gc) return;
    gc->doTask = false;
    gc->MachineStop();
    if (ploughing) gc->PloughDirection(false);
    if (refs.tractorController)
        refs.tractorController->IsTractorControllable(farmerState, false, 0.5f);
    if (gc->controls) gc->controls->setActive(false);
    self.invoke("UpperCam", 1.0f);
}

}  // namespace fd
