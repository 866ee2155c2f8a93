#pragma once
// A route through one task (to the machine, then over the field) that only the autoplay
// bot reads, like the racing line of a racing game. A task driven in legs (there and back
// again after a scripted part) has one route per leg, in order.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace fd {

class AutoplayRoute : public eng::Component {
  public:
    int mode = 0, level = 0, leg = 0;
    std::string vehicle = "/Vehicles/Tractor";  // the vehicle that drives it
    std::vector<glm::vec3> points;
    void fields(eng::FieldVisitor& v) override {
        v.field("mode", mode);
        v.field("level", level);
        v.field("leg", leg);
        v.field("vehicle", vehicle);
        v.field("points", points);
    }
};

}  // namespace fd
