/*
 * Counts trigger contacts towards a task: pieces on exit, into the shared progress, and pick-ups
 * on entry, into the counter's own tally. Both go through countContact, which updates the shown
 * progress and finishes the task.
 */
#include "fieldwork/FieldCounter.h"

#include "fieldwork/DoneLook.h"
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
        if (auto* left = other.object().getComponent<DoneLook>()) left->Show();
        other.object().setActive(false);
        tally_ += 1;
    }
    onCounted();
    float n = count();
    task->showProgress(n, total_);
    // Equality keeps contacts past the total from finishing again; it needs a whole-number total,
    // as the count rises by 1.
    if (n == total_) {
        task->workDone = true;
        finish();
    }
}

}  // namespace fd
