#pragma once
// A shop's trigger volume: whatever enters opens the offer, once per visit to the yard.
#include "platform/SceneObject.h"

namespace fd {

class BeforeFarming;

class VehicleMarket : public eng::Component {
  public:
    eng::Ref<BeforeFarming> beforeFarming;
    void fields(eng::FieldVisitor& v) override { v.field("beforeFarming", beforeFarming); }

  protected:
    void onTriggerEnter(eng::Collider& other) override;
};

// A mode's entry in the yard's list: lit, shining and pressable for the mode being played.
class FarmerMarket : public eng::Component {
  public:
    int mode = 0;
    eng::Ref<eng::SceneObject> glow, deactiveState;
    void fields(eng::FieldVisitor& v) override {
        v.field("mode", mode);
        v.field("glow", glow);
        v.field("deactiveState", deactiveState);
    }

  protected:
    void onFirstFrame() override;
};

}  // namespace fd
