#pragma once
// A machine's sprays (the tanker's water, the seeder's seed) fall on the field only: each
// nozzle throws while it is over the field (`field`, its trigger volume), and what is in the
// air when it leaves lands where it falls.
#include <vector>

#include "platform/SceneObject.h"

namespace fd {

class FieldSpray : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> field;
    std::vector<eng::Ref<eng::SceneObject>> nozzles;  // each with a particle object

    void fields(eng::FieldVisitor& v) override {
        v.field("field", field);
        v.field("nozzles", nozzles);
    }

  protected:
    void onFrame() override;
};

}  // namespace fd
