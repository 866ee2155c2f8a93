#pragma once
// The level's task state: what the components doing the level's work (field counters, the
// water tanker) read and write. They hold a reference to it from the scene data. What they
// announce (a task finished, a chore done) goes through their bound events, not through here.
#include <string>

#include "platform/SceneObject.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace fd {

class LevelTask : public eng::Component {
  public:
    bool doTask = false;        // the machine is working: counters count only while set
    bool fieldEntered = false;  // a machine is inside the field, or has just been hitched
    bool fieldReached = false;  // the field has been entered at least once this level
    bool farmChores = false;    // the level is a farm chore (set by the controller at set-up)
    float progress = 0;         // field pieces finished so far, shared by all pieces of the level
    bool workDone = false;      // the field's count reached its total: nothing is left to do

    eng::Ref<eng::Image> progressFill;  // the HUD's progress circle
    eng::Ref<eng::Text> progressText;

    // Shows progress: fill count/total, label floor(100 * count/total) followed by "%".
    void showProgress(float count, float total);
    const std::string& progressLabel() const { return label_; }

    void fields(eng::FieldVisitor& v) override;

  private:
    std::string label_;
};

}  // namespace fd
