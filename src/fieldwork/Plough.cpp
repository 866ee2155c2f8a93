/*
 * Keeps the ploughed ground hidden from the first frame until the base counter reports this piece
 * counted, then shows it.
 */
#include "fieldwork/Plough.h"

namespace fd {

void Plough::fields(eng::FieldVisitor& v) {
    v.field("ploughedField", ploughedField);
    FieldCounter::fields(v);
}

void Plough::onFirstFrame() {
    if (ploughedField) ploughedField->setActive(false);
}

void Plough::onCounted() {
    if (ploughedField) ploughedField->setActive(true);
}

}  // namespace fd
