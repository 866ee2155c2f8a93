#pragma once
// The seeder: counts the guide arrows it passes while seeding.
#include "fieldwork/FieldCounter.h"

namespace fd {

class Seed : public FieldCounter {
  public:
    static constexpr float kTotal = 5;
    eng::Ref<eng::SceneObject> seedingParticles;

    Seed() : FieldCounter(Kind::Pickup, "Arrow", kTotal) {}
    float arrowCount() const { return count(); }
    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<Seed>& b) { b.op("UpperCam", &Seed::UpperCam).later("UpperCam"); }

  protected:
    void finish() override { finishTractorTask(false, false); }
};

}  // namespace fd
