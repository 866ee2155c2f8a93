#pragma once
// What a pick-up leaves on the ground once its machine has taken it (the sown quarter round a
// seed arrow), so the work done reads on the field and not only on the map. The look starts
// hidden in the scene data.
#include "platform/SceneObject.h"

namespace fd {

class DoneLook : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> look;

    // The pick-up was taken: its look shows for the rest of the level.
    void Show() {
        if (look) look->setActive(true);
    }
    void fields(eng::FieldVisitor& v) override { v.field("look", look); }
};

}  // namespace fd
