#pragma once
// One field piece of the watering level: counted once when the water tanker leaves it.
#include <string>

#include "fieldwork/FieldTask.h"

namespace fd {

class Water : public eng::Component {
  public:
    static constexpr float kTotal = 4;
    eng::Ref<eng::SceneObject> water;
    FieldCounterRefs refs;

    bool isDone() const { return isDone_; }
    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<Water>& b) { b.op("UpperCam", &Water::UpperCam); }

  protected:
    void onFirstFrame() override;
    void onTriggerExit(eng::Collider& other) override;

  private:
    void UpperCam();
    std::string sb;
    bool isDone_ = false;
};

}  // namespace fd
