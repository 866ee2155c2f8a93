/*
 * Moves the plough between its two local poses and switches the furrow trail to match. Lowering
 * queues StartPloughing by name, while raising cancels that call and stops the trail at once.
 */
#include "fieldwork/PloughLift.h"

#include "fieldwork/PloughTrail.h"
#include "platform/tween/Tween.h"

namespace fd {

void PloughLift::fields(eng::FieldVisitor& v) {
    v.field("trail", trail);
    v.field("loweredPosition", loweredPosition);
    v.field("loweredRotation", loweredRotation);
    v.field("raisedPosition", raisedPosition);
    v.field("raisedRotation", raisedRotation);
    v.field("seconds", seconds);
}

void PloughLift::describe(eng::TypeBuilder<PloughLift>& b) {
    // The strings here are the names invoke and cancelInvoke use, so a rename has to reach all of
    // them.
    b.op("DrawPlough", &PloughLift::DrawPlough)
        .op("WithdrawPlough", &PloughLift::WithdrawPlough)
        .op("StartPloughing", &PloughLift::StartPloughing)
        .op("StopPloughing", &PloughLift::StopPloughing)
        .later("StartPloughing");
}

void PloughLift::DrawPlough() {
    eng::tweenLocalRotation(transform(), loweredRotation, seconds);
    eng::tweenLocalPosition(transform(), loweredPosition, seconds);
    // The delay equals the tween time, so furrows begin as the lowered pose is reached, also when
    // seconds is changed.
    invoke("StartPloughing", seconds);
}

void PloughLift::WithdrawPlough() {
    eng::tweenLocalRotation(transform(), raisedRotation, seconds);
    eng::tweenLocalPosition(transform(), raisedPosition, seconds);
    // A lift inside the lowering second must not let the furrows start after it.
    cancelInvoke("StartPloughing");
    StopPloughing();
}

void PloughLift::StartPloughing() {
    if (trail) trail->StartEmitting();
}

void PloughLift::StopPloughing() {
    if (trail) trail->StopEmitting();
}

}  // namespace fd
