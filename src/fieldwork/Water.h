#pragma once
// One field piece of the watering level: counted once when the water tanker leaves it.
#include "fieldwork/FieldCounter.h"

namespace fd {

class Water : public FieldCounter {
  public:
    static constexpr float kTotal = 4;
    eng::Ref<eng::SceneObject> water;

    Water() : FieldCounter(Kind::Piece, "WaterTank", kTotal) {}
    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<Water>& b) { b.op("UpperCam", &Water::UpperCam).later("UpperCam"); }

  protected:
    void onFirstFrame() override;
    void onCounted() override;
    void finish() override { finishTractorTask(false, true); }
};

}  // namespace fd
