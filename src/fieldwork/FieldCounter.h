#pragma once
// Counts contacts of one tag towards the level's task and ends the task at its total. Field
// pieces (plough, water) count once each into the level's shared progress as the working
// machine leaves them, and turn done as a whole at that moment; pick-ups (seeder arrows,
// harvester crops) count into the counter's own tally as they are touched, and are hidden so that they cannot count twice. Reaching the total is
// announced through onFinished, which the scene data binds (to the controller's TaskFinished).
#include <string_view>

#include <vector>

#include "model/LevelTask.h"
#include "platform/SceneObject.h"

namespace fd {

class FieldCounter : public eng::Component {
  public:
    eng::Ref<LevelTask> levelTask;
    eng::Ref<eng::SceneObject> toDoLook;  // a piece's look while it waits; hidden once counted
    std::vector<eng::Binding> onFinished;

    // What has been counted: the level's shared progress for pieces, the own tally otherwise.
    float count() const;
    float total() const { return total_; }
    // A piece has been counted (pick-ups never set it).
    bool isDone() const { return isDone_; }

    void fields(eng::FieldVisitor& v) override {
        v.field("levelTask", levelTask);
        v.field("toDoLook", toDoLook);
        v.field("onFinished", onFinished);
    }

  protected:
    enum class Kind { Piece, Pickup };
    FieldCounter(Kind kind, std::string_view tag, float total)
        : kind_(kind), tag_(tag), total_(total) {}

    // Runs after a contact was counted, before the total is checked.
    virtual void onCounted() {}
    // Runs once the total is reached; announces the finish.
    virtual void finish() { eng::invokeBindings(onFinished); }

    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

  private:
    void countContact(eng::Collider& other);
    Kind kind_;
    std::string_view tag_;
    float total_;
    float tally_ = 0;
    bool isDone_ = false;
};

}  // namespace fd
