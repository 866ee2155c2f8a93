#include "fieldwork/PloughTrail.h"

#include "platform/SceneObject.h"
#include "platform/render/Effects.h"

namespace fd {

static void setEmitting(const std::vector<eng::Ref<eng::SceneObject>>& trails, bool on) {
    for (auto& t : trails)
        if (t)
            if (auto* e = t->getComponent<eng::TrailEmitter>()) e->emitting = on;
}

void PloughTrail::StartEmitting() {
    setEmitting(Trails, true);
}
void PloughTrail::StopEmitting() {
    setEmitting(Trails, false);
}

}  // namespace fd
