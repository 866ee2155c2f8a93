/*
 * Adds no fields of its own and passes the visitor to FieldCounter.
 */
#include "fieldwork/Seed.h"

namespace fd {

void Seed::fields(eng::FieldVisitor& v) {
    FieldCounter::fields(v);
}

}  // namespace fd
