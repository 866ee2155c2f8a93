/*
 * Keeps thrown pieces in a fixed array whose first live_ slots are in use, and rebuilds the
 * renderer's shape list from them at the end of each unpaused frame. Old pieces are aged, moved
 * and retired first; then the distance covered adds to carry_, and each whole unit of it becomes a
 * new piece. The first frame has to fetch the renderer and its look before anything can be drawn.
 */
#include "machines/DustEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace fd {

void DustEmitter::fields(eng::FieldVisitor& v) {
    working.fields(v);
    v.field("maxParticles", maxParticles);
    v.field("perMetre", perMetre);
    v.field("minSpeed", minSpeed);
    v.field("lifetime", lifetime);
    v.field("size", size);
    v.field("width", width);
    v.field("rise", rise);
    v.field("scatter", scatter);
    v.field("gravity", gravity);
    v.field("tumble", tumble);
    // Clamped after the visit, so a loaded value cannot exceed the array.
    maxParticles = std::clamp(maxParticles, 0, kPool);
}

// A xorshift step; its low 24 bits over 2^24 give a value from 0 to just under 1.
float DustEmitter::random() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ & 0xffffffu) / static_cast<float>(0x1000000);
}

void DustEmitter::onFirstFrame() {
    renderer_ = object().getComponent<eng::Renderer>();
    if (!renderer_) return;
    // Copied before clear() below empties the list it comes from.
    if (!renderer_->shapes.empty()) look_ = renderer_->shapes.front();
    // Room for the whole pool now, so the frames only overwrite.
    renderer_->shapes.reserve(kPool);
    renderer_->shapes.clear();
    renderer_->setEnabled(false);
}

void DustEmitter::onDisable() {
    live_ = 0;
    carry_ = 0;
    if (renderer_) renderer_->setEnabled(false);
}

// Needs live_ below kPool, as the index is not checked here; the loop in onFrame() ensures it.
void DustEmitter::spawn(float speed) {
    Piece& p = pool_[static_cast<size_t>(live_++)];
    const eng::Transform& t = transform();
    p.pos = t.transformPoint({(random() - 0.5f) * width, 0, 0});
    // Thrown back against the way it goes, more so at speed.
    const float back = (speed >= 0 ? -1.0f : 1.0f) * scatter * (0.3f + random());
    const float side = scatter * (random() - 0.5f) * 1.2f;
    glm::vec3 forward = t.forward(), right = t.right();
    forward.y = right.y = 0;
    p.vel = forward * back + right * side + glm::vec3(0, rise * (0.6f + 0.8f * random()), 0);
    p.turn = {random() * 360.0f, random() * 360.0f, random() * 360.0f};
    p.age = 0;
}

void DustEmitter::onFrame() {
    const float dt = engine().time().deltaTime();
    if (dt <= 0 || engine().effectsPaused()) return;  // paused: everything hangs where it is
    const float life = std::max(lifetime, 0.05f);
    for (int i = 0; i < live_;) {
        Piece& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= life) {
            // The last live piece fills the gap, and i stays put so that the moved piece is still
            // updated this frame.
            p = pool_[static_cast<size_t>(--live_)];
            continue;
        }
        p.vel.y -= gravity * dt;
        p.pos += p.vel * dt;
        if (p.pos.y < 0.05f) {  // clods land and lie still
            p.pos.y = 0.05f;
            p.vel = glm::vec3(0);
        }
        p.turn.x += tumble * dt;
        ++i;
    }
    auto* vc = object().getComponentInParent<eng::VehicleController>();
    const float speed = vc ? vc->speed() : 0.0f;
    if (vc && working.on() && std::abs(speed) >= minSpeed) {
        // At 4 m/s, 0.05 s frames and 1.5 per metre, each frame adds 0.3: the fourth reaches 1.2,
        // throws one piece and keeps 0.2.
        carry_ += std::abs(speed) * dt * std::max(perMetre, 0.0f);
        const int cap = std::clamp(maxParticles, 0, kPool);
        while (carry_ >= 1.0f && live_ < cap) {
            spawn(speed);
            carry_ -= 1.0f;
        }
        carry_ = std::min(carry_, 1.0f);  // a full pool does not save up a burst
    } else {
        carry_ = 0;
    }
    draw();
}

void DustEmitter::draw() {
    if (!renderer_) return;
    renderer_->setEnabled(live_ > 0);
    auto& shapes = renderer_->shapes;
    shapes.resize(static_cast<size_t>(live_));
    if (live_ == 0) return;
    // Pieces live in world space but shapes are placed relative to this object, which has moved
    // since they were thrown.
    const glm::mat4 toLocal = glm::inverse(transform().worldMatrix());
    const float life = std::max(lifetime, 0.05f);
    for (int i = 0; i < live_; ++i) {
        const Piece& p = pool_[static_cast<size_t>(i)];
        eng::Shape& s = shapes[static_cast<size_t>(i)];
        // Stays below 1, since onFrame() has already dropped older pieces; the size factor starts
        // at 0.35 and is 0.875 at half life.
        const float a = p.age / life;
        // Swells quickly, then shrinks away: opaque pieces cannot fade.
        const float grow = std::min(1.0f, 0.35f + 2.0f * a) * (1.0f - a * a * a);
        s.primitive = look_.primitive;
        s.material = look_.material;
        s.position = glm::vec3(toLocal * glm::vec4(p.pos, 1.0f));
        s.rotation = p.turn;
        s.scale = look_.scale * (size * grow);
    }
}

}  // namespace fd
