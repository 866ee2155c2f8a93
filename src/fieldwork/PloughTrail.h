#pragma once
// The furrow trails behind the plough.
#include <vector>

#include "platform/SceneObject.h"

namespace fd {

class PloughTrail : public eng::Component {
  public:
    static inline eng::Ref<PloughTrail> instance;
    std::vector<eng::Ref<eng::SceneObject>> Trails;

    void StartEmitting();
    void StopEmitting();
    void fields(eng::FieldVisitor& v) override { v.field("Trails", Trails); }
    static void describe(eng::TypeBuilder<PloughTrail>& b) {
        b.op("StartEmiting", &PloughTrail::StartEmitting)
            .op("StopEmitting", &PloughTrail::StopEmitting);
    }

  protected:
    void onCreate() override { instance = eng::Ref<PloughTrail>(this); }
};

}  // namespace fd
