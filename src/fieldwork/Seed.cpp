#include "fieldwork/Seed.h"

namespace fd {

void Seed::fields(eng::FieldVisitor& v) {
    v.field("seedingParticles", seedingParticles);
    FieldCounter::fields(v);
}

}  // namespace fd
