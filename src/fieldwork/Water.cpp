/*
 * Hides the wet ground on the first frame and shows it when the base counter reports the quarter
 * counted.
 */
#include "fieldwork/Water.h"

namespace fd {

void Water::fields(eng::FieldVisitor& v) {
    v.field("water", water);
    FieldCounter::fields(v);
}

void Water::onFirstFrame() {
    if (water) water->setActive(false);
}

void Water::onCounted() {
    if (water) water->setActive(true);
}

}  // namespace fd
