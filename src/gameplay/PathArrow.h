#pragma once
// The tractor's direction arrow: points at the current mode's destination, green while it
// points ahead and red when it points back.
#include <vector>

#include "platform/SceneObject.h"

namespace eng {
class Renderer;
}

namespace fd {

class PathArrow : public eng::Component {
  public:
    std::vector<eng::Ref<eng::SceneObject>> destination;
    eng::Ref<eng::Renderer> spriteColor;
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFrame() override;
};

}  // namespace fd
