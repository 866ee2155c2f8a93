#pragma once
// The furrow trails behind the plough. They are laid only over the field (`field`, its
// trigger volume), so worked and unworked ground never look alike; a trail leaving the field
// ends there and a new one starts where it comes back.
#include <vector>

#include "platform/SceneObject.h"

namespace fd {

class PloughTrail : public eng::Component {
  public:
    static inline eng::Ref<PloughTrail> instance;
    std::vector<eng::Ref<eng::SceneObject>> Trails;
    eng::Ref<eng::SceneObject> field;

    void StartEmitting();
    void StopEmitting();
    void fields(eng::FieldVisitor& v) override {
        v.field("Trails", Trails);
        v.field("field", field);
    }
    static void describe(eng::TypeBuilder<PloughTrail>& b) {
        b.op("StartEmiting", &PloughTrail::StartEmitting)
            .op("StopEmitting", &PloughTrail::StopEmitting);
    }

  protected:
    void onCreate() override { instance = eng::Ref<PloughTrail>(this); }
    void onFrame() override;

  private:
    void apply();
    bool wanted_ = false;
};

}  // namespace fd
