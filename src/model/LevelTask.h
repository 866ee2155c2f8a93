#pragma once
// The level's task state: what the components doing the level's work (field counters, chores,
// selling) read, write and ask for. They hold a reference to it from the scene data; the
// level's controller connects itself at set-up and carries out the actions.
#include <string>

#include "platform/SceneObject.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace fd {

// What the level's controller does on behalf of the task. The gameplay controller implements it.
class LevelControl {
  public:
    virtual void machineStop() = 0;                // switch the running machine or cutter off
    virtual void ploughDirection(bool shown) = 0;  // show or hide the ploughing guide arrows
    virtual void showControls(bool shown) = 0;     // the driving controls group
    virtual void showPauseButton(bool shown) = 0;  // the pause button
    virtual void showTaskWidgets() = 0;            // the engine switch and the progress display
    virtual void tractorControllable(bool farmer, bool drivable, float drag) = 0;
    virtual void freezeVehicle(bool frozen) = 0;  // the driven vehicle's body kinematic or not
    virtual void playScreenFade() = 0;            // restart the full-screen fade
    virtual void roundCompleteCamera() = 0;       // cut to the field's overhead view, then end
    virtual void levelCompleted() = 0;            // pay, save progress, show the panel
    virtual void showHud(bool shown) = 0;         // the HUD canvas
    // Where the loaded trolley of a crop (wheat 0 .. cotton 4) is put; null when none is set.
    virtual eng::SceneObject* afterCollectionSpot(int crop) = 0;
    virtual void showSellingWaypoints(int crop) = 0;  // the crop's waypoint chain to the sale

  protected:
    ~LevelControl() = default;
};

class LevelTask : public eng::Component {
  public:
    bool doTask = false;        // the machine is working: counters count only while set
    bool fieldEntered = false;  // a machine is inside the field, or has just been hitched
    bool farmChores = false;    // the level is a farm chore (set by the controller at set-up)
    float progress = 0;         // field pieces finished so far, shared by all pieces of the level
    bool workDone = false;      // the field's count reached its total: nothing is left to do

    // Connects the controller; every action checks `owner` is alive before it reaches `control`.
    void connect(eng::Ref<eng::Component> owner, LevelControl& control,
                 eng::Ref<eng::Image> progressFill, eng::Ref<eng::Text> progressText);
    bool connected() const { return control() != nullptr; }

    // Shows progress: fill count/total, label floor(100 * count/total) followed by "%".
    void showProgress(float count, float total);
    const std::string& progressLabel() const { return label_; }

    void stopMachine();
    void ploughDirection(bool shown);
    void showControls(bool shown);
    void showPauseButton(bool shown);
    void showTaskWidgets();
    void tractorControllable(bool farmer, bool drivable, float drag);
    void freezeVehicle(bool frozen);
    void playScreenFade();
    void roundCompleteCamera();
    void showHud(bool shown);
    eng::SceneObject* afterCollectionSpot(int crop) const;
    void showSellingWaypoints(int crop);
    // Completes the level once; later calls do nothing.
    void completeLevel();
    bool completed() const { return completed_; }

    void fields(eng::FieldVisitor&) override {}

  private:
    LevelControl* control() const { return owner_ ? control_ : nullptr; }
    eng::Ref<eng::Component> owner_;
    LevelControl* control_ = nullptr;
    eng::Ref<eng::Image> progressFill_;
    eng::Ref<eng::Text> progressText_;
    std::string label_;
    bool completed_ = false;
};

}  // namespace fd
