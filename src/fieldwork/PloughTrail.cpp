#include "fieldwork/PloughTrail.h"

#include "fieldwork/FieldArea.h"
#include "platform/SceneObject.h"
#include "platform/render/Effects.h"

namespace fd {

void PloughTrail::StartEmitting() {
    wanted_ = true;
    apply();
}

void PloughTrail::StopEmitting() {
    wanted_ = false;
    apply();
}

void PloughTrail::onFrame() {
    if (wanted_) apply();
}

void PloughTrail::apply() {
    auto area = field ? shownField({field}) : std::nullopt;
    for (auto& t : Trails) {
        if (!t) continue;
        auto* e = t->getComponent<eng::TrailEmitter>();
        if (!e) continue;
        // Half the furrow's width inside the edge, so no furrow lies on the grass.
        bool on = wanted_ && (!field || (area && area->contains(t->transform().position(),
                                                                e->width * 0.5f)));
        e->emitting = on;
    }
}

}  // namespace fd
