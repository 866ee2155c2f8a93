#pragma once
// A small map of the field in a corner of the HUD while a field level runs, so a player never
// has to search: the field, a dot for each piece still to do (sized as the piece) and the
// vehicle as an arrow, kept on the field's edge while it is off the field. It turns with the
// camera, so the way the player looks is up the map and left on the screen is left on it.
// Shown from the level's start (the field's direction shows while fetching the machine) until
// the work is done.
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
    eng::Ref<eng::SceneObject> showWith;  // the map shows only while this does (the controls)
    eng::Ref<eng::SceneObject> map;       // the panel, shown and hidden; the field fits in it
    eng::Ref<eng::SceneObject> area;      // the field, sized and turned to fit the panel
    eng::Ref<eng::SceneObject> dots;      // its children are the dots, used in turn
    eng::Ref<eng::SceneObject> vehicle;   // the arrow, nose up at heading 0
    float minDot = 6.0f;                  // canvas units
    float margin = 4.0f;                  // canvas units between the field and the panel's rim
    float dotShare = 0.8f;  // of a piece's size: the gaps between dots show the pieces apart

    // The number of dots shown now.
    int dotsShown() const { return shown_; }
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFrame() override;

  private:
    int shown_ = 0;
};

}  // namespace fd
