/*
 * Poses a figure by adding offsets, computed from sines of an animation clock, to the rest pose of
 * its parts. The rest pose is captured on the first frame, and later frames advance the clock,
 * move the object if it has a travel speed and call pose. Since pose starts from the stored rest
 * values and not from the last frame, errors do not build up and it can be called for any time.
 */
#include "chores/FigureAnimation.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/anim/Animator.h"

namespace fd {

namespace {
// One full turn in radians, so sin(t * kTau * f) makes f cycles per second.
constexpr float kTau = 6.2831853f;

}  // namespace

void FigureAnimation::fields(eng::FieldVisitor& v) {
    v.field("animator", animator);
    v.field("body", body);
    v.field("armL", armL);
    v.field("armR", armR);
    v.field("legL", legL);
    v.field("legR", legR);
    v.field("travelSpeed", travelSpeed);
}

void FigureAnimation::onFirstFrame() {
    auto rest = [](const eng::Ref<eng::SceneObject>& part) {
        Rest r;
        if (part) {
            r.position = part->transform().localPosition;
            r.euler = part->transform().localEulerAngles();
        }
        return r;
    };
    body_ = rest(body);
    armL_ = rest(armL);
    armR_ = rest(armR);
    legL_ = rest(legL);
    legR_ = rest(legR);
}

void FigureAnimation::onFrame() {
    // Frozen where it is, also under the game's pause.
    if (!animator || !animator->isActiveAndEnabled() || engine().effectsPaused()) return;
    float dt = engine().time().deltaTime();
    // The clock stands still on frozen frames, so the motion resumes from the same phase without a
    // jump.
    clock_ += dt;
    if (travelSpeed > 0) {
        eng::Transform& t = transform();
        t.setPosition(t.position() + t.forward() * (travelSpeed * dt));
    }
    pose(clock_);
}

void FigureAnimation::place(eng::SceneObject* part, const Rest& rest, const glm::vec3& euler,
                            const glm::vec3& offset) {
    if (!part) return;
    part->transform().localPosition = rest.position + offset;
    part->transform().setLocalEulerAngles(rest.euler + euler);
}

// The first flag set wins, in the order Dance, Milking, PickUp, then the walks; with none of them
// set the figure breathes. "Idle" itself is not read.
void FigureAnimation::pose(float t) {
    if (!animator) return;
    const eng::Animator& a = *animator;
    float swing = std::sin(t * kTau * 1.6f);
    glm::vec3 bodyTilt{0}, bodyLift{0}, aL{0}, aR{0}, lL{0}, lR{0};
    if (a.getBool("Dance")) {
        // The absolute value turns both halves of the sine into hops: 1.2 cycles per second give
        // 2.4 hops.
        float hop = std::abs(std::sin(t * kTau * 1.2f));
        bodyLift.y = 0.25f * hop;
        bodyTilt.z = 12.0f * std::sin(t * kTau * 0.6f);
        aL = {0, 0, 150.0f + 25.0f * swing};
        aR = {0, 0, -150.0f + 25.0f * swing};
        lL = {20.0f * hop, 0, 0};
        lR = {-20.0f * hop, 0, 0};
    } else if (a.getBool("Milking")) {
        bodyTilt.x = 25.0f;
        float pump = std::sin(t * kTau * 2.0f);
        aL = {-60.0f + 20.0f * pump, 0, 0};
        aR = {-60.0f - 20.0f * pump, 0, 0};
        lL = lR = {-80.0f, 0, 0};  // crouched on a stool
    } else if (a.getBool("PickUp")) {
        // Bends down to the nest and comes up again, twice a cycle of 3 s.
        float bend = 0.5f - 0.5f * std::cos(t * kTau / 3.0f);
        // bend is 0 at t = 0, 1 at t = 1.5 and 0 again at t = 3.
        bodyTilt.x = 60.0f * bend;
        aL = aR = {-80.0f * bend, 0, 0};
    } else if (a.getBool("Walk") || a.getBool("WalkWithEgg")) {
        lL = {30.0f * swing, 0, 0};
        lR = {-30.0f * swing, 0, 0};
        bodyLift.y = 0.04f * std::abs(swing);
        if (a.getBool("WalkWithEgg")) {
            aL = aR = {-70.0f, 0, 0};  // arms out, holding the basket
        } else {
            // Each arm swings against the leg on its own side.
            aL = {-25.0f * swing, 0, 0};
            aR = {25.0f * swing, 0, 0};
        }
    } else {
        // Idle: breathing.
        bodyLift.y = 0.02f * std::sin(t * kTau * 0.4f);
    }
    place(body.get(), body_, bodyTilt, bodyLift);
    // The arms get the body's lift so that they rise with it; the legs keep their resting position
    // and only turn.
    place(armL.get(), armL_, aL, bodyLift);
    place(armR.get(), armR_, aR, bodyLift);
    place(legL.get(), legL_, lL);
    place(legR.get(), legR_, lR);
}

}  // namespace fd
