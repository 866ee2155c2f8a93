#pragma once
// Shows `target` while any of `sources` is shown, copying the local scale of the first one
// shown (so a strip of shared widgets scales in with whichever panel it belongs to).
#include <vector>

#include "platform/SceneObject.h"

namespace eng {

class ShowWith : public Component {
  public:
    std::vector<Ref<SceneObject>> sources;
    Ref<SceneObject> target;
    bool copyScale = true;

    void fields(FieldVisitor& v) override {
        v.field("sources", sources);
        v.field("target", target);
        v.field("copyScale", copyScale);
    }

  protected:
    void onFrame() override;
};

}  // namespace eng
