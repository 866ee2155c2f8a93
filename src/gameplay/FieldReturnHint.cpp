#include "gameplay/FieldReturnHint.h"

#include "model/LevelTask.h"

namespace fd {

void FieldReturnHint::fields(eng::FieldVisitor& v) {
    v.field("levelTask", levelTask);
    v.field("hint", hint);
    v.field("switchOn", switchOn);
}

void FieldReturnHint::onFrame() {
    const LevelTask* task = levelTask.get();
    bool out = task && task->doTask && !task->fieldEntered && !task->workDone;
    if (hint && hint->activeSelf() != out) hint->setActive(out);
    if (out && switchOn && !switchOn->activeSelf()) switchOn->setActive(true);
}

}  // namespace fd
