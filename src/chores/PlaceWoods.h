#pragma once
// Wood hauling, at the drop place: the loaded trolley arrives, the logs are unloaded, and the
// level completes. An empty trolley is not taken.
#include <vector>

#include "platform/Binding.h"
#include "platform/SceneObject.h"

namespace eng {
class Collider;
}

namespace fd {

class LoadWoods;
class TrolleyController;

class PlaceWoods : public eng::Component {
  public:
    eng::Ref<LoadWoods> loadWoods;
    eng::Ref<eng::SceneObject> loadedLogs, droppedLogs, dropWaypoints;
    eng::Ref<TrolleyController> trolleyController;
    // Bound in scene data: the arrival, each screen fade, and the end of the chore.
    std::vector<eng::Binding> onArrived, onFade, onCompleted;

    bool dropping() const { return dropping_; }
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onTriggerEnter(eng::Collider& other) override;

  private:
    eng::Sequence DropLogs();
    bool dropping_ = false;
};

}  // namespace fd
