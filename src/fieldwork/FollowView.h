#pragma once
// What the pick-up and the selling place need of the camera director: the follow camera,
// which they switch off for a cut-scene and pull closer or further.
#include "platform/SceneObject.h"

namespace eng {
class FollowCamera;
}

namespace fd {

class FollowView : public eng::Component {
  public:
    eng::Ref<eng::FollowCamera> followCamera;

    void showFollowCamera(bool shown);
    void setFollowDistance(float metres);
};

}  // namespace fd
