#include "gameplay/FieldReturnHint.h"

#include "model/LevelTask.h"

namespace fd {

void FieldReturnHint::fields(eng::FieldVisitor& v) {
    v.field("levelTask", levelTask);
    v.field("hint", hint);
    v.field("switchOn", switchOn);
    v.field("prompt", prompt);
}

void FieldReturnHint::onFrame() {
    const LevelTask* task = levelTask.get();
    bool out = task && task->doTask && !task->fieldEntered && !task->workDone;
    // "back" only once there is a field to come back to: on the way there the marker leads.
    bool back = out && task->fieldReached;
    if (hint && hint->activeSelf() != back) hint->setActive(back);
    if (out && switchOn && !switchOn->activeSelf()) switchOn->setActive(true);
    if (out && prompt && prompt->activeSelf()) prompt->setActive(false);
}

}  // namespace fd
