#pragma once
// Wood hauling, at the log pile: the trolley arrives, the logs go onto it, and it is set at
// the start of the return trip with the route to the drop place shown.
#include <vector>

#include "platform/Binding.h"
#include "platform/SceneObject.h"

namespace eng {
class Collider;
}

namespace fd {

class TrolleyController;

class LoadWoods : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> logsToLoad, loadedLogs, loadWaypoints, dropWaypoints,
        afterLoadPostion;
    eng::Ref<TrolleyController> trolleyController;
    // Bound in scene data: the arrival, the screen fade, and the logs on board.
    std::vector<eng::Binding> onArrived, onFade, onLoaded;

    bool loading = false;  // the trolley has arrived at the pile; never cleared

    void fields(eng::FieldVisitor& v) override;

  protected:
    void onTriggerEnter(eng::Collider& other) override;

  private:
    eng::Sequence LoadLogs();
};

}  // namespace fd
