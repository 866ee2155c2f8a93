/*
 * Carries out what a component does outside its hooks: switching on and off, destruction, timed
 * sequences and delayed calls by name. Starting a sequence or a delayed call registers the
 * component for timers, and tickTimers then runs the due calls first and the due sequences second.
 * Entries that may be in use are marked cancelled and removed later, so game code can start and
 * stop them from inside a running one.
 */
#include "platform/Component.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Lifecycle.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

namespace eng {

Component::~Component() {
    // Coroutine frames go with the Running entries; none can be executing here because
    // destruction happens between frames.
    sequences_.clear();
}

Transform& Component::transform() const {
    return object_->transform();
}
Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    lifecycleOf(engine()).refreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::destroy() {
    if (destroyed_) return;
    lifecycleOf(engine()).queueDestroy(*this);
}

void Component::startSequence(Sequence seq) {
    if (!seq.valid()) return;
    if (!object_->activeInHierarchy()) {
        engine().log().error("{}: a sequence cannot start on inactive object {}", type().name,
                             object_->path());
        return;
    }
    // The promise needs its clock and frame counter before the first resume, which may already
    // reach a wait.
    auto& p = seq.handle().promise();
    p.clock = &engine().time().timeRef();
    p.frameCounter = &engine().time().frameRef();
    auto run = std::make_unique<Running>();
    run->seq = std::move(seq);
    // The entry has its own heap block, so r stays valid when this sequence starts another and the
    // vector grows.
    Running* r = run.get();
    sequences_.push_back(std::move(run));
    registerTimers();
    // A count, not a flag: when a running sequence starts another, the inner start goes from 1 to
    // 2 and back to 1, so its dropFinished frees nothing and the outer caller clears up.
    ++resuming_;
    resumeOne(*r);
    --resuming_;
    dropFinished();
}

void Component::resumeOne(Running& r) {
    try {
        r.seq.resume();
    } catch (const std::exception& e) {
        engine().log().error("{} on {}: sequence failed: {}", type().name, object_->path(),
                             e.what());
        // A sequence that threw is never resumed again; dropFinished removes it by this mark.
        r.cancelled = true;
    }
}

void Component::dropFinished() {
    // Frames are freed only when none of ours is running.
    if (resuming_ == 0)
        std::erase_if(sequences_, [](auto& s) { return s->cancelled || s->seq.done(); });
}

void Component::stopAllSequences() {
    if (resuming_ > 0) {
        // The caller may be one of these sequences, and clearing would free the frame it is
        // running in.
        for (auto& s : sequences_) s->cancelled = true;
    } else {
        sequences_.clear();
    }
}

size_t Component::runningSequences() const {
    return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(), [](auto& s) {
        return !s->cancelled && !s->seq.done();
    }));
}

bool Component::invoke(std::string_view operation, float delaySeconds) {
    if (!type().findOperation(operation)) {
        engine().log().error("{} has no operation \"{}\" to call later", type().name, operation);
        return false;
    }
    // Existing is not enough: the type must also list the operation among its delayed calls.
    const auto& asked = type().delayedCalls;
    if (std::find(asked.begin(), asked.end(), operation) == asked.end()) {
        engine().log().error("{} calls \"{}\" later without declaring it", type().name,
                             operation);
        return false;
    }
    // Due times are in engine time: asked for at 10 with a delay of 0.5, the call is due at 10.5.
    delayed_.push_back({std::string(operation), engine().time().time() + delaySeconds, false});
    registerTimers();
    return true;
}

void Component::cancelInvoke(std::string_view operation) {
    // Marks without erasing, since an operation called by tickTimers may cancel while that loop is
    // walking this vector.
    for (auto& d : delayed_)
        if (operation.empty() || d.operation == operation) d.cancelled = true;
}

bool Component::isInvoking(std::string_view operation) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const Delayed& d) {
        return !d.cancelled && (operation.empty() || d.operation == operation);
    });
}

bool Component::callOperation(std::string_view operation, const Value& arg) {
    const Operation* op = type().findOperation(operation);
    if (!op) return false;
    op->call(*this, arg);
    return true;
}

void Component::registerTimers() {
    if (timersRegistered_) return;
    timersRegistered_ = true;
    lifecycleOf(engine()).registerTimers(*this);
}

bool Component::hasTimers() const {
    return !sequences_.empty() || !delayed_.empty();
}

void Component::tickTimers() {
    double now = engine().time().time();
    // Delayed calls due now, in the order they were asked for; calls added meanwhile wait.
    size_t n = delayed_.size();
    for (size_t i = 0; i < n && !destroyed_; ++i) {
        // The margin covers rounding in summed frame times: a call due at 10.5 runs at 10.4999995.
        if (delayed_[i].cancelled || delayed_[i].at > now + 1e-6) continue;
        // Marked before the call, so the operation can ask for itself again as a new entry, which
        // the erase below leaves alone.
        delayed_[i].cancelled = true;
        // A copy, because the operation may add delayed calls and so move the stored strings.
        std::string op = delayed_[i].operation;
        try {
            callOperation(op);
        } catch (const std::exception& e) {
            engine().log().error("{} on {}: {} failed: {}", type().name, object_->path(), op,
                                 e.what());
        }
    }
    std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });

    // Sequences started by the ones resumed here lie beyond this count; startSequence has already
    // run them to their first wait.
    size_t count = sequences_.size();
    ++resuming_;
    for (size_t i = 0; i < count && i < sequences_.size(); ++i) {
        Running* r = sequences_[i].get();
        if (r->cancelled || !r->seq.due()) continue;
        resumeOne(*r);
    }
    --resuming_;
    dropFinished();
}

}  // namespace eng
