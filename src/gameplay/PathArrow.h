#pragma once
// A vehicle's direction arrow: points where the guidance marker hangs, so the two never
// disagree, and is drawn only on the driven vehicle while the marker has somewhere to lead;
// without a marker it points at the current mode's destination. Green while it points
// ahead, red when back.
#include <vector>

#include "platform/SceneObject.h"

namespace eng {
class Renderer;
}

namespace fd {

class GuidanceMarker;

class PathArrow : public eng::Component {
  public:
    std::vector<eng::Ref<eng::SceneObject>> destination;
    eng::Ref<eng::Renderer> spriteColor;
    eng::Ref<GuidanceMarker> guidance;
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFrame() override;
};

}  // namespace fd
