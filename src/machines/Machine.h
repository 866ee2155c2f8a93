#pragma once
// A machine the player switches on in the field. What starting and stopping it does belongs
// to the machine and is bound in its prefab: the plough lowers itself, the seeder's seeds
// flow, the tanker sprays, the harvester's reel turns and its engine sounds.
#include <vector>

#include "platform/Binding.h"
#include "platform/Component.h"

namespace fd {

class Machine : public eng::Component {
  public:
    std::vector<eng::Binding> onStart, onStop;

    // Each call runs the bindings again; a second start restarts what the first began.
    void Start() { eng::invokeBindings(onStart); }
    void Stop() { eng::invokeBindings(onStop); }

    void fields(eng::FieldVisitor& v) override {
        v.field("onStart", onStart);
        v.field("onStop", onStop);
    }
    static void describe(eng::TypeBuilder<Machine>& b) {
        b.op("Start", &Machine::Start).op("Stop", &Machine::Stop);
    }
};

}  // namespace fd
