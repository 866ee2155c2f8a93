#pragma once
// One field piece of the ploughing level: counted once when the plough leaves it.
#include <string>

#include "fieldwork/FieldTask.h"

namespace fd {

class Plough : public eng::Component {
  public:
    static constexpr float kTotal = 33;
    eng::Ref<eng::SceneObject> ploughedField;
    FieldCounterRefs refs;

    bool isDone() const { return isDone_; }
    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<Plough>& b) { b.op("UpperCam", &Plough::UpperCam); }

  protected:
    void onFirstFrame() override;
    void onTriggerExit(eng::Collider& other) override;

  private:
    void UpperCam();
    bool isDone_ = false;
    std::string sb;
};

}  // namespace fd
