/*
 * Derives world poses from the local position, rotation and scale kept at each node of a parent
 * tree, and turns world values given to the setters back into local ones. worldMatrix(),
 * rotation() and lossyScale() walk up to the root on every call. worldMatrixInPass() keeps its
 * result for one pass and, through change stamps, across passes while neither the node nor
 * anything above it has changed.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace eng {

// The rightmost factor acts first: a vector is turned about z, then x, then y.
// eulerDegreesFromQuat() relies on this order.
glm::quat quatFromEulerDegrees(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// fmod keeps the sign, so -90 becomes 270 and 725 becomes 5. Values just under 360 count as 0, so
// rounding noise such as -0.0001 does not read as a full turn.
static float normaliseDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0.0f;
    return a;
}

glm::vec3 eulerDegreesFromQuat(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    // Inverse of y * x * z.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 degrees either way, y and z turn about the same axis and cannot be told
        // apart, so z is set to 0 and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    return {normaliseDegrees(deg.x), normaliseDegrees(deg.y), normaliseDegrees(deg.z)};
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

namespace {
std::uint64_t nextStamp() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

const glm::mat4& Transform::local() const {
    // Compared bit for bit: a kept matrix is exactly the one that would be made again.
    const Pose now{localPosition, localRotation, localScale};
    // The bitwise test finds direct writes to the local fields without a dirty flag. A change from
    // 0.0 to -0.0 also counts, which costs only a rebuild.
    if (!localMade_ || std::memcmp(&now, &madeFrom_, sizeof now) != 0) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
        m *= glm::mat4_cast(localRotation);
        local_ = glm::scale(m, localScale);
        madeFrom_ = now;
        localMade_ = true;
        localStamp_ = nextStamp();
    }
    return local_;
}

glm::mat4 Transform::localMatrix() const {
    return local();
}

glm::mat4 Transform::worldMatrix() const {
    glm::mat4 m = localMatrix();
    for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

const glm::mat4& Transform::worldMatrixInPass(std::uint64_t pass) const {
    // Within one pass the first result stands, even if a pose is changed after it was made.
    if (passWorldAt_ != pass) {
        passWorldAt_ = pass;
        const glm::mat4& own = local();
        const glm::mat4* above = parent_ ? &parent_->worldMatrixInPass(pass) : nullptr;
        // Read only after the two calls above, which bring both stamps up to date. If the last
        // product used own stamp 5 and parent stamp 8, and the parent has since moved and got 12,
        // the pairs differ and the product is made again.
        const std::uint64_t from[2] = {localStamp_, parent_ ? parent_->worldStamp_ : 0};
        if (worldStamp_ == 0 || from[0] != worldFrom_[0] || from[1] != worldFrom_[1]) {
            passWorld_ = above ? *above * own : own;
            worldFrom_[0] = from[0];
            worldFrom_[1] = from[1];
            worldStamp_ = nextStamp();
        }
    }
    return passWorld_;
}

std::uint64_t Transform::passNumber() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

glm::vec3 Transform::position() const {
    return glm::vec3(worldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation * q;
    return glm::normalize(q);
}

// Scales are multiplied axis by axis without regard to rotation: under a parent scaled (2,1,1), a
// child turned 90 degrees about z still reports (2,1,1), though the stretch lies along its own y
// axis.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale;
    return s;
}

void Transform::setPosition(const glm::vec3& world) {
    localPosition = parent_ ? parent_->inverseTransformPoint(world) : world;
}

void Transform::setRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

glm::vec3 Transform::localEulerAngles() const {
    return eulerDegreesFromQuat(localRotation);
}
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    localRotation = quatFromEulerDegrees(d);
}
glm::vec3 Transform::eulerAngles() const {
    return eulerDegreesFromQuat(rotation());
}
void Transform::setEulerAngles(const glm::vec3& d) {
    setRotation(quatFromEulerDegrees(d));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& up) {
    setRotation(lookRotation(target - position(), up));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1.0f));
}

// Empty parts and "." are skipped, so an empty path returns this transform and a leading slash has
// no effect. Among children of the same name the first wins.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->parent_;
            if (!at) return nullptr;
            continue;
        }
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->owner_.name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

// A transform counts as its own child here, which lets setParent() refuse itself as well as its
// descendants.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

bool Transform::setParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return true;
    if (newParent && newParent->isChildOf(*this)) return false;
    // The world pose must be read before reparent(), since it is worked out through the old
    // parent.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    owner_.scene().reparent(*this, newParent);
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 becomes 3. Where the parent's scale is 0
        // the division is left out and the world value is stored.
        localScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    return true;
}

}  // namespace eng
