#pragma once
// A route through one task (to the machine, then over the field) that only the autoplay
// bot reads, like the racing line of a racing game. A level may have several legs, driven in
// order; the bot waits between legs until the vehicle stands at the next leg's start (the
// loaded trolley is put at its spot after the pick-up).
#include <vector>

#include "platform/Component.h"

namespace fd {

class AutoplayRoute : public eng::Component {
  public:
    int mode = 0, level = 0, leg = 0;
    std::vector<glm::vec3> points;
    void fields(eng::FieldVisitor& v) override {
        v.field("mode", mode);
        v.field("level", level);
        v.field("leg", leg);
        v.field("points", points);
    }
};

}  // namespace fd
