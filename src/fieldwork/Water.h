#pragma once
// One quarter of the watering level: counted once, as the water tanker leaves the round
// mark under its arrow; the whole quarter then shows wet.
#include "fieldwork/FieldCounter.h"

namespace fd {

class Water : public FieldCounter {
  public:
    static constexpr float kTotal = 4;
    eng::Ref<eng::SceneObject> water;

    Water() : FieldCounter(Kind::Piece, "WaterTank", kTotal) {}
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFirstFrame() override;
    void onCounted() override;
};

}  // namespace fd
