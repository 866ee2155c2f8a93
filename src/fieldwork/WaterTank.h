#pragma once
// The water tanker: hides the guide arrows it touches while watering.
#include "platform/SceneObject.h"

namespace fd {

class WaterTank : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> waterParticles;
    void fields(eng::FieldVisitor& v) override { v.field("waterParticles", waterParticles); }

  protected:
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace fd
