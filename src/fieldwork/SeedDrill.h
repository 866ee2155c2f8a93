#pragma once
// The seeder's drills: while its seeds are flowing, each drill lays a seed row behind it.
#include <vector>

#include "platform/SceneObject.h"

namespace fd {

class SeedDrill : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> seeds;                // shown while seeding
    std::vector<eng::Ref<eng::SceneObject>> drills;  // each with a trail emitter

    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFrame() override;
};

}  // namespace fd
