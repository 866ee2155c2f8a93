#pragma once
// The water tanker: hides the guide arrows it touches while watering.
#include "model/LevelTask.h"
#include "platform/SceneObject.h"

namespace fd {

class WaterTank : public eng::Component {
  public:
    eng::Ref<LevelTask> levelTask;
    void fields(eng::FieldVisitor& v) override {
        v.field("levelTask", levelTask);
    }

  protected:
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace fd
