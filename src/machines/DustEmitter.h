#pragma once
// Dust, soil or chaff thrown up behind a working machine or a vehicle going fast: a fixed pool
// of small shapes, drawn by the Renderer on the same object in the look of its first shape.
// They are laid out in the world, so they hang where they were thrown while the vehicle
// drives on. The faster it goes the more it throws; none below minSpeed or while its work
// signal is off. Nothing is allocated after the first frame.
#include <array>
#include <glm/glm.hpp>

#include "machines/WorkSignal.h"
#include "platform/render/Renderer.h"

namespace fd {

class DustEmitter : public eng::Component {
  public:
    static constexpr int kPool = 48;

    WorkSignal working;
    int maxParticles = 24;  // live at once, up to kPool
    float perMetre = 1.5f;  // thrown per metre covered
    float minSpeed = 1.0f;  // m/s
    float lifetime = 1.2f;  // s
    float size = 0.5f;      // m across at the largest
    float width = 1.6f;     // m across the line they start from
    float rise = 0.8f;      // m/s up at the start
    float scatter = 0.8f;   // m/s back and sideways, random
    float gravity = 0.0f;   // m/s^2 down: clods fall, dust floats
    float tumble = 0.0f;    // degrees a second a piece spins

    int live() const { return live_; }
    // Where piece i is in the world (i < live()).
    glm::vec3 piece(int i) const { return pool_[static_cast<size_t>(i)].pos; }

    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFirstFrame() override;
    void onFrame() override;
    void onDisable() override;

  private:
    struct Piece {
        glm::vec3 pos, vel, turn;
        float age;
    };
    float random();
    void spawn(float speed);
    void draw();

    std::array<Piece, kPool> pool_{};
    int live_ = 0;
    float carry_ = 0;
    unsigned rng_ = 0x2545f491u;  // its own sequence: the same drive throws the same dust
    eng::Shape look_;
    eng::Renderer* renderer_ = nullptr;
};

}  // namespace fd
