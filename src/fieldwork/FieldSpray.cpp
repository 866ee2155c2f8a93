#include "fieldwork/FieldSpray.h"

#include "fieldwork/FieldArea.h"
#include "platform/render/Effects.h"

namespace fd {

// Metres in from the edge a drop thrown back or sideways from the nozzle still lands inside.
constexpr float kInset = 2.0f;

void FieldSpray::onFrame() {
    auto area = field ? shownField({field}) : std::nullopt;
    for (auto& n : nozzles) {
        if (!n || !n->activeInHierarchy()) continue;
        if (auto* p = n->getComponent<eng::ParticleObject>())
            p->emitting = area && area->contains(n->transform().position(), kInset);
    }
}

}  // namespace fd
