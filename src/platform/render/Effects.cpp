/*
 * Exposes effect settings to field visitors and wipes trails; RenderSystem does the simulation.
 */
#include "platform/render/Effects.h"

namespace eng {

void ParticleObject::fields(FieldVisitor& v) {
    v.field("rate", rate);
    v.field("lifetime", lifetime);
    v.field("speed", speed);
    v.field("spread", spread);
    v.field("gravity", gravity);
    v.field("size", size);
    v.field("color", color);
    v.field("emitting", emitting);
}

void TrailEmitter::fields(FieldVisitor& v) {
    v.field("emitting", emitting);
    v.field("width", width);
    v.field("minVertexDistance", minVertexDistance);
    int cap = static_cast<int>(maxPoints);
    v.field("maxPoints", cap);
    // The visitor works on an int copy. Anything below 2 becomes 2, as a line needs two points: -5
    // gives 2.
    maxPoints = cap > 1 ? static_cast<size_t>(cap) : 2;
    v.field("color", color);
}

void TrailEmitter::clear() {
    points_.clear();
    finished_.clear();
}

}  // namespace eng
