#include "fieldwork/Seed.h"

#include "gameplay/CamManagement.h"
#include "gameplay/GameController.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

namespace fd {

void Seed::fields(eng::FieldVisitor& v) {
    v.field("seedingParticles", seedingParticles);
    refs.fields(v);
}

void Seed::onTriggerEnter(eng::Collider& other) {
    auto* gc = GameController::instance.get();
    if (!gc || other.object().tag != "Arrow" || !gc->doTask) return;
    // Hiding the arrow is what keeps it from counting twice.
    other.object().setActive(false);
    arrowCount += 1;
    showFieldProgress(arrowCount, kTotal);
    if (gc->progressText) sb = gc->progressText->text;
    if (arrowCount == kTotal) completeTractorTask(*this, refs, false, false);
}

void Seed::UpperCam() {
    if (refs.camManagement) refs.camManagement->RoundCompleteCamera();
}

}  // namespace fd
