#pragma once
// A rigid body in the ground plane (world x and z; y is height and only visual). Drag is
// linear damping; a kinematic body is held still by the physics and follows its transform.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace eng {

class PhysicsSystem;

class RigidBody : public Component {
  public:
    ~RigidBody() override;

    float mass = 1000.0f;
    float angularDrag = 2.0f;

    float drag() const { return drag_; }
    void setDrag(float d);
    // Kinematic: its own flag, or held by anyone (see hold).
    bool isKinematic() const { return kinematic_ || !holds_.empty(); }
    void setKinematic(bool k);
    // Named holds keep the body still on top of its own flag, so that one holder letting go
    // (a short freeze ending) cannot free a body another still holds (the pause).
    void hold(std::string_view holder, bool on);

    // World velocity in the ground plane as (x, 0, z), and the turn rate about y (rad/s).
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    float angularVelocity() const;
    void setAngularVelocity(float w);
    // A force (newtons) in the ground plane at the centre of mass.
    void addForce(const glm::vec3& f);

    void fields(FieldVisitor& v) override;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsSystem;
    float drag_ = 0.05f;
    bool kinematic_ = false;
    std::vector<std::string> holds_;
    void* body_ = nullptr;              // the Box2D body, owned by the physics system
    PhysicsSystem* physics_ = nullptr;  // set while registered
    int slot_ = -1;
    // Kept while there is no body (disabled), handed to the body when it is made.
    glm::vec3 velocity_{0.0f};
    float angularVelocity_ = 0;
};

}  // namespace eng
