#pragma once
// One field piece of the ploughing level: counted once, as the plough leaves it.
#include "fieldwork/FieldCounter.h"

namespace fd {

class Plough : public FieldCounter {
  public:
    static constexpr float kTotal = 33;
    eng::Ref<eng::SceneObject> ploughedField;

    Plough() : FieldCounter(Kind::Piece, "Plough", kTotal) {}
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFirstFrame() override;
    void onCounted() override;
};

}  // namespace fd
