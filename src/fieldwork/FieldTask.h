#pragma once
// What the ploughing, seeding and watering counters share.
#include "platform/SceneObject.h"

namespace fd {

class CamManagement;
class TractorController;

// Fields every field counter carries.
struct FieldCounterRefs {
    eng::Ref<CamManagement> camManagement;
    eng::Ref<TractorController> tractorController;
    void fields(eng::FieldVisitor& v);
};

// Ends a tractor field task: stops the machine, parks the tractor, hides the controls and
// asks `self` for its "UpperCam" delayed call one second later.
void completeTractorTask(eng::Component& self, const FieldCounterRefs& refs, bool ploughing,
                         bool farmerState);

}  // namespace fd
