/*
 * Keeps named parameters and turns one float into a walk cycle: each frame advances a phase by the
 * blend, then writes the swing it gives to the x angle of the limbs.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/Engine.h"

namespace eng {

void Animator::fields(FieldVisitor& v) {
    v.field("blendParameter", blendParameter);
    v.field("limbs", limbs);
    v.field("swingDegrees", swingDegrees);
    v.field("stepsPerSecond", stepsPerSecond);
    v.field("initiallyTrue", initiallyTrue);
}

void Animator::onCreate() {
    for (const auto& name : initiallyTrue) bools_[name] = true;
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::limbAngle(size_t i) const {
    // Only the size of the blend counts here; its sign already runs the phase backwards. A blend
    // of 0.5 with 30 degrees swings at most 15.
    float blend = std::abs(getFloat(blendParameter));
    float side = (i % 2 == 0) ? 1.0f : -1.0f;
    return side * swingDegrees * std::min(1.0f, blend) * std::sin(phase_);
}

void Animator::onFrame() {
    constexpr float kTwoPi = 6.2831853f;
    float blend = getFloat(blendParameter);
    phase_ =
        std::fmod(phase_ + kTwoPi * stepsPerSecond * blend * engine().time().deltaTime(), kTwoPi);
    for (size_t i = 0; i < limbs.size(); ++i) {
        // An empty entry still uses up its index, so the limbs after it keep their side.
        if (!limbs[i]) continue;
        Transform& t = limbs[i]->transform();
        glm::vec3 e = t.localEulerAngles();
        t.setLocalEulerAngles({limbAngle(i), e.y, e.z});
    }
}

}  // namespace eng
