#pragma once
// The seeder: counts the guide arrows it passes while seeding.
#include <string>

#include "fieldwork/FieldTask.h"

namespace fd {

class Seed : public eng::Component {
  public:
    static constexpr float kTotal = 5;
    eng::Ref<eng::SceneObject> seedingParticles;
    float arrowCount = 0;
    FieldCounterRefs refs;

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<Seed>& b) { b.op("UpperCam", &Seed::UpperCam); }

  protected:
    void onTriggerEnter(eng::Collider& other) override;

  private:
    void UpperCam();
    std::string sb;
};

}  // namespace fd
