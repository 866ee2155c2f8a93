#include "fieldwork/Plough.h"

#include "gameplay/CamManagement.h"
#include "gameplay/GameController.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

namespace fd {

void Plough::fields(eng::FieldVisitor& v) {
    v.field("ploughedField", ploughedField);
    refs.fields(v);
}

void Plough::onFirstFrame() {
    if (ploughedField) ploughedField->setActive(false);
}

void Plough::onTriggerExit(eng::Collider& other) {
    auto* gc = GameController::instance.get();
    if (!gc || other.object().tag != "Plough" || !gc->doTask || isDone_) return;
    if (ploughedField) ploughedField->setActive(true);
    gc->progress += 1;
    showFieldProgress(gc->progress, kTotal);
    if (gc->progressText) sb = gc->progressText->text;
    isDone_ = true;
    if (gc->progress == kTotal) completeTractorTask(*this, refs, true, true);
}

void Plough::UpperCam() {
    if (refs.camManagement) refs.camManagement->RoundCompleteCamera();
}

}  // namespace fd
