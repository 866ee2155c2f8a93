#pragma once
// A route through one task (to the machine, then over the field) that only the autoplay
// bot reads, like the racing line of a racing game.
#include <vector>

#include "platform/Component.h"

namespace fd {

class AutoplayRoute : public eng::Component {
  public:
    int mode = 0, level = 0;
    std::vector<glm::vec3> points;
    void fields(eng::FieldVisitor& v) override {
        v.field("mode", mode);
        v.field("level", level);
        v.field("points", points);
    }
};

}  // namespace fd
