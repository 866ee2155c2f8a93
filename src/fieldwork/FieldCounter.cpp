#include "fieldwork/FieldCounter.h"

#include "platform/physics/Collider.h"

namespace fd {

float FieldCounter::count() const {
    if (kind_ == Kind::Pickup) return tally_;
    return levelTask ? levelTask->progress : 0.0f;
}

void FieldCounter::onTriggerEnter(eng::Collider& other) {
    if (kind_ == Kind::Pickup) countContact(other);
}

void FieldCounter::onTriggerExit(eng::Collider& other) {
    if (kind_ == Kind::Piece) countContact(other);
}

void FieldCounter::countContact(eng::Collider& other) {
    LevelTask* task = levelTask.get();
    if (!task || other.object().tag != tag_ || !task->doTask) return;
    if (kind_ == Kind::Piece) {
        if (isDone_) return;
        isDone_ = true;
        task->progress += 1;
        if (toDoLook) toDoLook->setActive(false);
    } else {
        other.object().setActive(false);
        tally_ += 1;
    }
    onCounted();
    float n = count();
    task->showProgress(n, total_);
    if (n == total_) {
        task->workDone = true;
        finish();
    }
}

void FieldCounter::finishTractorTask(bool ploughing, bool farmerState) {
    LevelTask* task = levelTask.get();
    if (!task) return;
    task->doTask = false;
    task->stopMachine();
    if (ploughing) task->ploughDirection(false);
    task->tractorControllable(farmerState, false, 0.5f);
    task->showControls(false);
    invoke("UpperCam", 1.0f);
}

void FieldCounter::UpperCam() {
    if (levelTask) levelTask->roundCompleteCamera();
}

}  // namespace fd
