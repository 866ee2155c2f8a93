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
    if (hint && hint->activeSelf() != out) hint->setActive(out);
    if (out && switchOn && !switchOn->activeSelf()) switchOn->setActive(true);
    if (out && prompt && prompt->activeSelf()) prompt->setActive(false);
}

}  // namespace fd
