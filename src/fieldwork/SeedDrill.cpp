#include "fieldwork/SeedDrill.h"

#include "fieldwork/FieldArea.h"
#include "platform/render/Effects.h"

namespace fd {

void SeedDrill::fields(eng::FieldVisitor& v) {
    v.field("seeds", seeds);
    v.field("drills", drills);
    v.field("field", field);
}

void SeedDrill::onFrame() {
    // Follows the seed flow whoever switches it, so the rows start and stop with the seeds.
    const bool on = seeds && seeds->activeInHierarchy();
    auto area = field && on ? shownField({field}) : std::nullopt;
    for (auto& d : drills)
        if (d)
            if (auto* e = d->getComponent<eng::TrailEmitter>())
                e->emitting = on && (!field || (area && area->contains(d->transform().position(),
                                                                       e->width * 0.5f)));
}

}  // namespace fd
