#pragma once
// The seeder's drills: while its seeds are flowing, each drill lays a seed row behind it,
// over the field (`field`, its trigger volume) only.
#include <vector>

#include "platform/SceneObject.h"

namespace fd {

class SeedDrill : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> seeds;                // shown while seeding
    std::vector<eng::Ref<eng::SceneObject>> drills;  // each with a trail emitter
    eng::Ref<eng::SceneObject> field;

    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFrame() override;
};

}  // namespace fd
