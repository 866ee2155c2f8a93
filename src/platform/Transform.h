#pragma once
// Local pose of a scene object and the hierarchy it sits in. World values are derived on
// demand from the parent chain, so they are always consistent with the local ones.
#include <glm/glm.hpp>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace eng {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    // The world matrix, worked out once per pass (from passNumber()) for a pass that reads
    // many transforms and changes none, such as drawing: parents are shared by children.
    const glm::mat4& worldMatrixInPass(std::uint64_t pass) const;
    // Names the value worldMatrixInPass gave in its latest pass: it changes when that matrix
    // is worked out anew (this pose or a parent's changed, or another parent), and no two
    // transforms share one. What is kept from the world matrix stays good while it is equal.
    std::uint64_t worldStamp() const { return worldStamp_; }
    static std::uint64_t passNumber();
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);

    // Euler angles in degrees, applied in the order z, x, y (yaw last).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;  // world +z of this object
    glm::vec3 right() const;    // world +x
    glm::vec3 up() const;       // world +y
    void lookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* find(std::string_view relativePath) const;  // "a/b/c" below this one
    bool isChildOf(const Transform& other) const;

    // Re-parents this transform. With keepWorld the world pose stays, otherwise the local
    // pose stays. A null parent makes it a root of its scene. Refuses cycles.
    bool setParent(Transform* newParent, bool keepWorld = true);

  private:
    friend class Scene;
    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // Most objects never move: the local matrix is kept with the pose it was made from.
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    const glm::mat4& local() const;
    mutable Pose madeFrom_{};
    mutable bool localMade_ = false;
    mutable std::uint64_t localStamp_ = 0;
    mutable glm::mat4 local_{1.0f};
    mutable std::uint64_t passWorldAt_ = 0;
    mutable std::uint64_t worldStamp_ = 0;
    mutable std::uint64_t worldFrom_[2] = {0, 0};  // the local and parent stamps it was made from
    mutable glm::mat4 passWorld_{1.0f};
};

glm::quat quatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 eulerDegreesFromQuat(const glm::quat& q);
// A rotation that looks along forward (+z) with the given up.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

}  // namespace eng
