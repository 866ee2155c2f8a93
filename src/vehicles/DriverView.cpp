/*
 * Hands the four camera distances, by name, to the visitor that asks.
 */
#include "vehicles/DriverView.h"

namespace fd {

void DriverView::fields(eng::FieldVisitor& v) {
    v.field("followDistance", followDistance);
    v.field("height", height);
    v.field("lookHeight", lookHeight);
    v.field("lookAhead", lookAhead);
}

}  // namespace fd
