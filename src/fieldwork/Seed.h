#pragma once
// The seeder: counts the guide arrows it passes while seeding.
#include "fieldwork/FieldCounter.h"

namespace fd {

class Seed : public FieldCounter {
  public:
    static constexpr float kTotal = 5;

    Seed() : FieldCounter(Kind::Pickup, "Arrow", kTotal) {}
    float arrowCount() const { return count(); }
    void fields(eng::FieldVisitor& v) override;
};

}  // namespace fd
