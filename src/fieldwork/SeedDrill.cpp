#include "fieldwork/SeedDrill.h"

#include "platform/render/Effects.h"

namespace fd {

void SeedDrill::fields(eng::FieldVisitor& v) {
    v.field("seeds", seeds);
    v.field("drills", drills);
}

void SeedDrill::onFrame() {
    // Follows the seed flow whoever switches it, so the rows start and stop with the seeds.
    const bool on = seeds && seeds->activeInHierarchy();
    for (auto& d : drills)
        if (d)
            if (auto* e = d->getComponent<eng::TrailEmitter>()) e->emitting = on;
}

}  // namespace fd
