#pragma once
// Particle objects (sprays and streams that run while shown) and trail emitters (furrows
// that grow behind the object while emitting).
#include <deque>
#include <vector>

#include "platform/Component.h"

namespace eng {

class ParticleObject : public Component {
  public:
    float rate = 40.0f;     // particles a second
    float lifetime = 0.8f;  // seconds
    float speed = 3.0f;     // m/s along the object's forward, spread by `spread`
    float spread = 20.0f;   // cone half-angle, degrees
    float gravity = 6.0f;   // m/s^2 down
    float size = 0.12f;
    glm::vec4 color{1.0f};
    // Off: throws nothing new; what is in the air flies on and lands.
    bool emitting = true;
    void fields(FieldVisitor& v) override;
    size_t liveParticles() const { return particles_.size(); }
    // Where particle i is in the world (i < liveParticles()).
    glm::vec3 particle(size_t i) const { return particles_[i].pos; }

  private:
    friend class RenderSystem;
    struct P {
        glm::vec3 pos, vel;
        float age;
    };
    std::vector<P> particles_;
    float carry_ = 0;
    unsigned rng_ = 0x9e3779b9u;  // own sequence: the same frames make the same spray
};

class TrailEmitter : public Component {
  public:
    bool emitting = false;
    float width = 0.8f;
    float minVertexDistance = 0.4f;
    size_t maxPoints = 4000;
    glm::vec4 color{0.36f, 0.25f, 0.14f, 1.0f};
    // The run being laid now (empty while not emitting) and the earlier runs.
    const std::deque<glm::vec3>& points() const { return points_; }
    const std::vector<std::deque<glm::vec3>>& finishedSegments() const { return finished_; }
    // Wipes every furrow (a new round on the same field).
    void clear();
    void fields(FieldVisitor& v) override;

  private:
    friend class RenderSystem;
    std::deque<glm::vec3> points_;
    std::vector<std::deque<glm::vec3>> finished_;  // earlier runs stay on the ground
};

}  // namespace eng
