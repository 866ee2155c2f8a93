#pragma once
// The mapping between the world and the Box2D plane: world x -> x, world z -> y. A yaw
// (rotation about world +y, 0 facing +z) of a turns +z towards +x; in Box2D that is the
// angle -a, so that an object's forward (+z) is the body's local +y.
#include <box2d/box2d.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng::plane {

// Distance between two world points in the ground plane, ignoring height.
inline float groundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

inline b2Vec2 toB2(const glm::vec3& w) {
    return {w.x, w.z};
}
inline glm::vec3 toWorld(const b2Vec2& v, float y = 0.0f) {
    return {v.x, y, v.y};
}

// Yaw of a rotation in radians, from its forward axis seen from above (its right axis when
// it looks straight up or down).
inline float yawOf(const glm::quat& q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    if (f.x * f.x + f.z * f.z > 1e-8f) return std::atan2(f.x, f.z);
    glm::vec3 r = q * glm::vec3(1, 0, 0);
    return std::atan2(-r.z, r.x);
}

inline float toB2Angle(float yaw) {
    return -yaw;
}
inline float toYaw(float b2Angle) {
    return -b2Angle;
}

// Angle difference folded into (-pi, pi].
inline float wrapAngle(float a) {
    constexpr float kPi = 3.14159265358979f;
    a = std::remainder(a, 2.0f * kPi);
    return a <= -kPi ? a + 2.0f * kPi : a;
}

inline bool finite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace eng::plane
