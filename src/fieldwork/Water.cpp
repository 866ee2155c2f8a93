#include "fieldwork/Water.h"

#include "gameplay/CamManagement.h"
#include "gameplay/GameController.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

namespace fd {

void Water::fields(eng::FieldVisitor& v) {
    v.field("water", water);
    refs.fields(v);
}

void Water::onFirstFrame() {
    if (water) water->setActive(false);
}

void Water::onTriggerExit(eng::Collider& other) {
    auto* gc = GameController::instance.get();
    if (!gc || other.object().tag != "WaterTank" || !gc->doTask || isDone_) return;
    if (water) water->setActive(true);
    isDone_ = true;
    gc->progress += 1;
    showFieldProgress(gc->progress, kTotal);
    if (gc->progressText) sb = gc->progressText->text;
    if (gc->progress == kTotal) completeTractorTask(*this, refs, false, true);
}

void Water::UpperCam() {
    if (refs.camManagement) refs.camManagement->RoundCompleteCamera();
}

}  // namespace fd
