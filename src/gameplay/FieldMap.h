#pragma once
// A small map of the field in a corner of the HUD while a field task runs, so a player never
// has to search: the field with the way in at the bottom, a dot for each piece still to do
// (sized as the piece) and the vehicle as an arrow, kept on the map's edge while it is off
// the field. Hidden before the task's widgets show and once the work is done.
#include <vector>

#include "platform/SceneObject.h"

namespace eng {
class FollowCamera;
}

namespace fd {

class LevelTask;

class FieldMap : public eng::Component {
  public:
    eng::Ref<eng::FollowCamera> followCamera;           // its target is the vehicle
    std::vector<eng::Ref<eng::SceneObject>> fieldAreas;  // the fields' trigger volumes
    std::vector<eng::Ref<eng::SceneObject>> workAreas;  // parents of the levels' pieces
    eng::Ref<LevelTask> levelTask;
    eng::Ref<eng::SceneObject> showWith;  // the map shows only while this does (the progress)
    eng::Ref<eng::SceneObject> map;       // the panel, shown and hidden
    eng::Ref<eng::SceneObject> area;      // a fixed-size rect the field fills
    eng::Ref<eng::SceneObject> dots;      // its children are the dots, used in turn
    eng::Ref<eng::SceneObject> vehicle;   // the arrow, nose up at heading 0
    float minDot = 6.0f;                  // canvas units

    // The number of dots shown now.
    int dotsShown() const { return shown_; }
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFrame() override;

  private:
    int shown_ = 0;
};

}  // namespace fd
